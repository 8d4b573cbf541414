// Reading and writing the definitions file: the reader against the floor of
// reading the same file and splitting it into lines, and its growth from
// 10,000 to 100,000 ancillaries.
#include <benchmark/benchmark.h>

#include "ratios.h"

#include <map>
#include <memory>
#include <string>

#include "generate.h"
#include "model/definitions_document.h"
#include "model/definitions_reader.h"
#include "model/definitions_writer.h"
#include "platform/clock.h"

namespace {

using namespace orvale;

const bench::TempGameFolder& gameOf(int count)
{
    static std::map<int, std::unique_ptr<bench::TempGameFolder>> games;
    auto& game = games[count];
    if (!game) game = std::make_unique<bench::TempGameFolder>(bench::generateDefinitionsFile(count));
    return *game;
}

void BM_ReadAndSplitLines(benchmark::State& state)
{
    const std::string path = gameOf(static_cast<int>(state.range(0))).definitionsPath();
    for (auto _ : state) benchmark::DoNotOptimize(bench::readAndSplitLines(path));
}

void BM_ReadDefinitionsFile(benchmark::State& state)
{
    const std::string path = gameOf(static_cast<int>(state.range(0))).definitionsPath();
    for (auto _ : state) benchmark::DoNotOptimize(bench::readDefinitionsFile(path));
}

// The reader alone, on bytes in memory.
void BM_ReadDefinitions(benchmark::State& state)
{
    bench::readDefinitionsLoop(state, gameOf(static_cast<int>(state.range(0))).bytes());
}

void BM_WriteDefinitions(benchmark::State& state) { bench::writeDefinitionsLoop(state, static_cast<int>(state.range(0))); }

// The file as Save edits it: one record of `bytes` changed, the rest kept.
struct OneEdit {
    explicit OneEdit(const std::string& file) : bytes(file) { report = readDefinitions(bytes, records); }
    [[nodiscard]] DocumentSave run() const
    {
        RecordEdit edit{static_cast<int>(records.size() / 2), records[static_cast<int>(records.size() / 2)]};
        edit.next.unique = edit.next.unique ? 0 : 1;
        return editDefinitions(bytes, report, records, {edit}, {}, platform::LocalTime{});
    }
    std::string bytes;
    RecordList records;
    ReadReport report;
};

void BM_EditDefinitions(benchmark::State& state)
{
    const OneEdit edit(gameOf(static_cast<int>(state.range(0))).bytes());
    for (auto _ : state) benchmark::DoNotOptimize(edit.run().bytes.size());
}

BENCHMARK(BM_ReadAndSplitLines)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDefinitionsFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDefinitions)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteDefinitions)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditDefinitions)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return orvale::bench::runBenchmarks(argc, argv, [] {
        using namespace orvale::bench;
        const std::string small = gameOf(10000).definitionsPath();
        const std::string large = gameOf(100000).definitionsPath();
        printRatio("read 10k / read and split lines 10k",
                   pairedRatio([&] { readDefinitionsFile(small); }, [&] { readAndSplitLines(small); }), 6);
        printRatio("read 100k / read 10k",
                   pairedRatio([&] { readDefinitionsFile(large); }, [&] { readDefinitionsFile(small); }), 12);
        // Save edits the file instead of writing it whole: one record edited
        // costs no more than the whole writer.
        const OneEdit edit(gameOf(10000).bytes());
        const RecordList records = generateRecords(10000);
        printRatio("edit one of 10k / write 10k",
                   pairedRatio([&] { benchmark::DoNotOptimize(edit.run().bytes.size()); },
                               [&] { benchmark::DoNotOptimize(writeDefinitions(records, platform::LocalTime{}).size()); }),
                   1);
    });
}
