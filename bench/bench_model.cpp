// Reading and writing the definitions file: the reader against the floor of
// reading the same file and splitting it into lines, and its growth from
// 10,000 to 100,000 ancillaries.
#include <benchmark/benchmark.h>

#include "ratios.h"

#include <map>
#include <memory>
#include <string>

#include "generate.h"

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

BENCHMARK(BM_ReadAndSplitLines)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDefinitionsFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDefinitions)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteDefinitions)->Arg(10000)->Unit(benchmark::kMillisecond);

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
    });
}
