// Reading and writing the definitions file, against the floor of merely
// splitting the same bytes into lines and of writing the same number of bytes.
#include <benchmark/benchmark.h>

#include "ratios.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "generate.h"
#include "model/definitions_reader.h"
#include "model/definitions_writer.h"

namespace {

using namespace orvale;

const std::string& fileOf(int count)
{
    static std::map<int, std::string> files;
    auto it = files.find(count);
    if (it == files.end()) it = files.emplace(count, bench::generateDefinitionsFile(count)).first;
    return it->second;
}

// The floor of reading: every byte looked at once, lines found and copied out.
void BM_SplitLines(benchmark::State& state)
{
    const std::string& bytes = fileOf(static_cast<int>(state.range(0)));
    std::string line;
    for (auto _ : state) {
        std::size_t lines = 0;
        std::size_t start = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                line.assign(bytes, start, i - start);
                benchmark::DoNotOptimize(line.data());
                ++lines;
                start = i + 1;
            }
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_ReadDefinitions(benchmark::State& state) { bench::readDefinitionsLoop(state, fileOf(static_cast<int>(state.range(0)))); }

void BM_ReadDefinitionsFreshList(benchmark::State& state)
{
    bench::readDefinitionsFreshListLoop(state, fileOf(static_cast<int>(state.range(0))));
}

// The floor of writing: the same number of bytes appended to a text in
// pieces the size of a typical line.
void BM_WriteBytes(benchmark::State& state)
{
    const std::string& bytes = fileOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string out;
        out.reserve(bytes.size());
        for (std::size_t i = 0; i < bytes.size(); i += 32) out.append(bytes, i, 32);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_WriteDefinitions(benchmark::State& state)
{
    bench::writeDefinitionsLoop(state, static_cast<int>(state.range(0)));
}

BENCHMARK(BM_SplitLines)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDefinitions)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDefinitionsFreshList)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteBytes)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteDefinitions)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    const int status = orvale::bench::runBenchmarks(argc, argv, [](const orvale::bench::RatioReporter& r) {
        r.printRatio("read 10k / split lines 10k", "BM_ReadDefinitions/10000", "BM_SplitLines/10000", 3);
        r.printRatio("write 10k / write bytes 10k", "BM_WriteDefinitions/10000", "BM_WriteBytes/10000", 2);
        r.printRatio("read 100k / read 10k", "BM_ReadDefinitions/100000", "BM_ReadDefinitions/10000", 12);
        const double fresh100k = r.seconds("BM_ReadDefinitionsFreshList/100000");
        const double fresh10k = r.seconds("BM_ReadDefinitionsFreshList/10000");
        if (!std::isnan(fresh100k / fresh10k))
            std::printf("  into a new list each time: read 100k / read 10k = %.2f, read 10k / split lines 10k = %.2f\n",
                        fresh100k / fresh10k, fresh10k / r.seconds("BM_SplitLines/10000"));
    });
    return status;
}
