// orvale-check [GAME_FOLDER]: reports every problem of a game folder's
// ancillaries that the editor or the game would trip over.
#include <cstdio>
#include <string>
#include <string_view>

#include "checks.h"

namespace {

void print(std::FILE* to, std::string_view text) { std::fwrite(text.data(), 1, text.size(), to); }

}  // namespace

int main(int argc, char** argv)
{
    std::string_view folder;
    bool haveFolder = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            print(stdout, orvale::check::helpText());
            return 0;
        }
        if (haveFolder || (arg.size() > 1 && arg[0] == '-')) {
            print(stderr, "orvale-check: unexpected argument \"" + std::string(arg) + "\"\n");
            print(stderr, "Usage: orvale-check [GAME_FOLDER]   (orvale-check --help lists every check)\n");
            return 2;
        }
        folder = arg;
        haveFolder = true;
    }

    const std::string prefix = orvale::check::gameFolderPrefix(folder);
    const orvale::check::CheckResult result = orvale::check::checkGameFolder(prefix);
    if (!result.definitionsRead) {
        print(stderr, orvale::check::formatSummary(result) + " in " +
                          (prefix.empty() ? std::string("the working directory") : "\"" + std::string(folder) + "\"") +
                          "\n");
    } else {
        print(stdout, orvale::check::formatReport(result));
    }
    std::fflush(stdout);
    return orvale::check::exitStatus(result);
}
