// Generated definitions files of any size, for the benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "model/records.h"

namespace orvale::bench {

// `count` ancillaries named anc_0 .. anc_{count-1}, each with two effects, an
// exclusion, cultures, description keys and a trigger with three conditions.
RecordList generateRecords(int count);
// The same records as a definitions file in the game's layout.
std::string generateDefinitionsFile(int count);

// The timed loops that several benchmark programs measure their ratios
// against: reading `bytes` as a definitions file, and writing `count`
// generated records.
void readDefinitionsLoop(benchmark::State& state, const std::string& bytes);
void writeDefinitionsLoop(benchmark::State& state, int count);

}  // namespace orvale::bench
