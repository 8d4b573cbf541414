// orvale-check: the checks of a game folder's ancillaries, read with the
// editor's own readers, and the text they are reported in.
//
// Every finding names a file relative to the game folder, written with "/"
// (data/export_descr_ancillaries.txt), and a line of that file, so that
// editors, terminals and CI annotations can jump to it on every system.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvale::check {

enum class Severity { Error, Warning };

struct Finding {
    Severity severity = Severity::Error;
    std::string file;      // relative to the game folder, "/" between names
    std::size_t line = 0;  // 1-based
    std::string message;

    friend bool operator==(const Finding&, const Finding&) = default;
};

struct CheckResult {
    // False when the definitions file cannot be read at all; nothing else is
    // checked then.
    bool definitionsRead = false;
    std::vector<Finding> findings;  // in file order, then line order
    std::size_t errors = 0;
    std::size_t warnings = 0;
    std::size_t ancillaries = 0;  // records read
    std::size_t triggers = 0;     // trigger blocks seen
};

// The layout of a preview picture.
inline constexpr int kPictureWidth = 33;
inline constexpr int kPictureHeight = 41;
// The game's limit of names in one "ExcludedAncillaries" line.
inline constexpr std::size_t kMaxExcludedPerLine = 3;

// `gameFolder` is prefixed to every relative path as it stands, so it ends in
// a separator (or is empty: the working directory).
[[nodiscard]] CheckResult checkGameFolder(std::string_view gameFolder);

// The folder given on the command line as a prefix of relative paths: a
// separator is added unless it already ends in one; empty stays empty.
[[nodiscard]] std::string gameFolderPrefix(std::string_view argument);

// "FILE:LINE: error: MESSAGE" or "... warning: ...".
[[nodiscard]] std::string formatFinding(const Finding& finding);
// One line per finding, then the summary line; every line ends in "\n".
[[nodiscard]] std::string formatReport(const CheckResult& result);
// The summary line alone, without its line end.
[[nodiscard]] std::string formatSummary(const CheckResult& result);

// 0: no error; 1: at least one error; 2: the definitions file cannot be read.
[[nodiscard]] int exitStatus(const CheckResult& result) noexcept;

// The text of --help: usage and every check.
[[nodiscard]] std::string_view helpText() noexcept;

}  // namespace orvale::check
