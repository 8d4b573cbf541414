// orvale-check: the checks of a game folder's ancillaries, read with the
// editor's own readers, and the texts they are reported in.
//
// Every finding names a file relative to the game folder, written with "/"
// (data/export_descr_ancillaries.txt), and a line of that file, so that
// editors, terminals and CI annotations can jump to it on every system.
// Every finding also carries the stable name of the check that made it
// (such as "effect-value-not-number"), listed with its severity in --help.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvale::check {

// Error: the game misreads the file or crashes. Warning: likely a mistake.
// Note: worth knowing. Only errors fail a run.
enum class Severity { Error, Warning, Note };

struct Finding {
    Severity severity = Severity::Error;
    std::string check;     // the check's stable name
    std::string file;      // relative to the game folder, "/" between names
    std::size_t line = 0;  // 1-based
    std::string message;

    friend bool operator==(const Finding&, const Finding&) = default;
};

struct CheckOptions {
    // Every line of an unknown keyword is reported, not only the first five.
    bool all = false;
    // The game's documentation of trigger conditions; empty: looked for as
    // docudemon_conditions.txt in the game folder, then in its parent.
    std::string conditionsFile;
};

struct CheckResult {
    // False when the definitions file cannot be read at all; nothing else is
    // checked then.
    bool definitionsRead = false;
    std::vector<Finding> findings;  // in line order, definitions file first
    std::size_t errors = 0;
    std::size_t warnings = 0;
    std::size_t notes = 0;
    std::size_t ancillaries = 0;  // records read
    std::size_t triggers = 0;     // trigger blocks read
    // The conditions file the condition names were checked against, as
    // found or given; empty when there was none and they were not checked.
    std::string conditionsFile;
    // False when --conditions named a file that cannot be read.
    bool conditionsFileRead = true;
};

// The layout of a preview picture.
inline constexpr int kPictureWidth = 33;
inline constexpr int kPictureHeight = 41;
// The game's limit of names in one "ExcludedAncillaries" line.
inline constexpr std::size_t kMaxExcludedPerLine = 3;
// Lines of one unknown keyword reported one by one before a summary.
inline constexpr std::size_t kUnknownLinesShown = 5;
// The game's documentation of trigger conditions, beside data/.
inline constexpr std::string_view kConditionsFileName = "docudemon_conditions.txt";

// `gameFolder` is prefixed to every relative path as it stands, so it ends in
// a separator (or is empty: the working directory).
[[nodiscard]] CheckResult checkGameFolder(std::string_view gameFolder, const CheckOptions& options = {});

// The folder given on the command line as a prefix of relative paths: a
// separator is added unless it already ends in one; empty stays empty.
[[nodiscard]] std::string gameFolderPrefix(std::string_view argument);

// "FILE:LINE: error: MESSAGE [check]", with "warning:" or "note:".
[[nodiscard]] std::string formatFinding(const Finding& finding);
// One line per finding, then the summary line; every line ends in "\n".
[[nodiscard]] std::string formatReport(const CheckResult& result);
// The summary line alone, without its line end.
[[nodiscard]] std::string formatSummary(const CheckResult& result);

// GitHub Actions workflow commands, one per finding:
// "::error file=PATH,line=N,title=CHECK::MESSAGE" ("::warning", "::notice"),
// PATH being `gameFolder` + the finding's file, relative to the working
// directory. "%", CR and LF are escaped in the message, and "," and ":" as
// well in the properties.
[[nodiscard]] std::string formatGithub(const Finding& finding, std::string_view gameFolder);
[[nodiscard]] std::string formatGithubReport(const CheckResult& result, std::string_view gameFolder);
// A JSON array of {"file", "line", "severity", "check", "message"}, the file
// as in formatFinding; bytes of 8-bit texts become the characters of the
// same value, in UTF-8. Ends in "\n".
[[nodiscard]] std::string formatJson(const CheckResult& result);

// The escapes of formatGithub.
[[nodiscard]] std::string githubMessageEscaped(std::string_view text);
[[nodiscard]] std::string githubPropertyEscaped(std::string_view text);

// "error", "warning" or "note".
[[nodiscard]] std::string_view severityName(Severity severity) noexcept;

// 0: no error; 1: at least one error; 2: the definitions file (or a
// conditions file named on the command line) cannot be read.
[[nodiscard]] int exitStatus(const CheckResult& result) noexcept;

// The text of --help: usage, the formats, and every check with its name.
[[nodiscard]] std::string_view helpText() noexcept;

}  // namespace orvale::check
