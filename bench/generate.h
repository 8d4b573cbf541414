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
//
// The read goes into one list, emptied before each run, as the workspace
// reads every load into its own list: every size is then measured with its
// memory already the program's. The fresh-list loop builds a new list each
// run instead; the allocator gives a small list's memory back warm, but a
// large one's to the system, so at 100,000 records it also counts the
// system handing the pages over again.
void readDefinitionsLoop(benchmark::State& state, const std::string& bytes);
void readDefinitionsFreshListLoop(benchmark::State& state, const std::string& bytes);
void writeDefinitionsLoop(benchmark::State& state, int count);

}  // namespace orvale::bench
