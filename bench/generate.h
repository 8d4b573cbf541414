// Generated definitions files of any size for the benchmarks, the game
// folders on disk that hold them, and the pieces of work the ratios are
// measured against.
#pragma once

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <string_view>

#include "model/records.h"

namespace orvale::bench {

// `count` ancillaries named anc_0 .. anc_{count-1}, each with two effects, an
// exclusion, cultures, description keys and a trigger with three conditions.
RecordList generateRecords(int count);
// The same records as a definitions file in the game's layout.
std::string generateDefinitionsFile(int count);

// The definitions file of a mod of the shared corpus ("rop"), when the
// corpus is there.
std::optional<std::string> corpusDefinitionsFile(std::string_view mod);

// A game folder of its own in the temporary folder, holding `definitions`
// as its definitions file; removed when it goes.
class TempGameFolder {
public:
    explicit TempGameFolder(const std::string& definitions);
    TempGameFolder(const TempGameFolder&) = delete;
    TempGameFolder& operator=(const TempGameFolder&) = delete;
    ~TempGameFolder();

    // With a final separator, as a game folder's text ends.
    [[nodiscard]] const std::string& folder() const noexcept { return folder_; }
    [[nodiscard]] std::string definitionsPath() const;
    [[nodiscard]] const std::string& bytes() const noexcept { return bytes_; }

private:
    std::string root_;
    std::string folder_;
    std::string bytes_;
};

// The floor of reading a definitions file: the file read whole, as the load
// reads it, and split into lines. Returns the number of lines.
std::size_t readAndSplitLines(const std::string& path);
// Reading a definitions file: the file read whole and read into records.
// Returns the number of records.
std::size_t readDefinitionsFile(const std::string& path);

// Reading `bytes` as a definitions file, into one list emptied before each
// run, as the workspace reads every load into its own list.
void readDefinitionsLoop(benchmark::State& state, const std::string& bytes);
// Writing `count` generated records into a text.
void writeDefinitionsLoop(benchmark::State& state, int count);

}  // namespace orvale::bench
