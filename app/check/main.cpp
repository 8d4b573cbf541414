// orvale-check [GAME_FOLDER] [--format=gcc|github|json] [--all]
// [--conditions FILE]: reports every problem of a game folder's ancillaries
// that the editor or the game would trip over.
#include <cstdio>
#include <string>
#include <string_view>

#include "checks.h"

namespace {

// Writes by length, since a string_view need not end in a null character, and as plain bytes, so a
// "%" in a message is never taken for a format.
void print(std::FILE* to, std::string_view text) { std::fwrite(text.data(), 1, text.size(), to); }

// Returns the exit status instead of exiting, so main can report and leave in one statement.
int usageError(std::string_view what)
{
    print(stderr, "orvale-check: " + std::string(what) + "\n");
    print(stderr, "Usage: orvale-check [GAME_FOLDER] [--format=gcc|github|json] [--all] [--conditions FILE]   "
                  "(orvale-check --help lists every check)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    enum class Format { Gcc, Github, Json };
    // Options are applied in order, so the last --format given wins.
    Format format = Format::Gcc;
    orvale::check::CheckOptions options;
    std::string_view folder;
    bool haveFolder = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Acts as soon as it is reached: later arguments are not looked at, but a bad one before
        // it has already ended the run.
        if (arg == "--help" || arg == "-h") {
            print(stdout, orvale::check::helpText());
            return 0;
        }
        if (arg == "--all") {
            options.all = true;
        } else if (arg == "--format=gcc") {
            format = Format::Gcc;
        } else if (arg == "--format=github") {
            format = Format::Github;
        } else if (arg == "--format=json") {
            format = Format::Json;
        } else if (arg == "--conditions" || arg.starts_with("--conditions=")) {
            if (arg == "--conditions") {
                if (i + 1 >= argc) return usageError("--conditions needs a FILE");
                // Stepping i here keeps the loop from taking the file name for the folder. The
                // next argument is used whatever it looks like: "--conditions --all" names a file
                // "--all".
                options.conditionsFile = argv[++i];
            } else {
                options.conditionsFile = std::string(arg.substr(std::string_view("--conditions=").size()));
            }
            // An empty name in the options means "look in the usual places", so "--conditions="
            // must stop here rather than pass for that.
            if (options.conditionsFile.empty()) return usageError("--conditions needs a FILE");
        } else if (haveFolder || (arg.size() > 1 && arg[0] == '-')) {
            // A lone "-" has size 1 and so counts as a folder, as does an empty argument; a second
            // folder is refused.
            return usageError("unexpected argument \"" + std::string(arg) + "\"");
        } else {
            folder = arg;
            haveFolder = true;
        }
    }

    const std::string prefix = orvale::check::gameFolderPrefix(folder);
    const orvale::check::CheckResult result = orvale::check::checkGameFolder(prefix, options);
    // Neither failure prints a report, so with json stdout stays empty.
    if (!result.definitionsRead || !result.conditionsFileRead) {
        const std::string message =
            !result.definitionsRead
                ? orvale::check::formatSummary(result) + " in " +
                      (prefix.empty() ? std::string("the working directory") : "\"" + std::string(folder) + "\"")
                : "orvale-check: the conditions file \"" + options.conditionsFile + "\" cannot be read";
        print(stderr, message + "\n");
        // A CI run shows why it failed among its annotations.
        if (format == Format::Github) print(stdout, "::error::" + orvale::check::githubMessageEscaped(message) + "\n");
    } else if (format == Format::Json) {
        print(stdout, orvale::check::formatJson(result));
        // Goes to stderr so that stdout holds nothing but the JSON array.
        print(stderr, orvale::check::formatSummary(result) + "\n");
    } else if (format == Format::Github) {
        print(stdout, orvale::check::formatGithubReport(result, prefix));
    } else {
        print(stdout, orvale::check::formatReport(result));
    }
    std::fflush(stdout);
    return orvale::check::exitStatus(result);
}
