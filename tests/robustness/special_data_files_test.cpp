// The definitions file and the settings file as something other than a
// small regular file: a FIFO, a link to a device, a folder (for the
// definitions file, among the file situations), a file past the data file
// limit. Loading never waits and never reads past the limit, and
// nothing is ever written into such a thing or in its place. This program
// runs under a time limit of its own, so that a load that waits on a FIFO or
// a device fails instead of hanging.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "robustness_helpers.h"
#include "situations.h"
#include "support/system.h"
#include "workspace/editor_session.h"
#include "workspace/game_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/types.h>
#endif

namespace orvale::test {
namespace {

constexpr unsigned long long kPastTheLimit = platform::kMaxDataFileSize + 1;
const std::string kSettings(kSettingsReadName);

// ---- What stands where a file should be --------------------------------------

enum class Thing { Fifo, DeviceLink, Folder, TooLarge };

std::optional<std::string> makeThing(Thing thing, const std::string& native)
{
    std::error_code ec;
    fs::create_directories(fs::path(native).parent_path(), ec);
    switch (thing) {
    case Thing::Fifo:
        if (kOnWindows) return "no FIFOs here";
#ifndef _WIN32
        if (::mkfifo(native.c_str(), 0644) != 0) return "no FIFO could be made";
#endif
        return std::nullopt;
    case Thing::DeviceLink:
        if (kOnWindows || !fs::exists("/dev/zero", ec)) return "no device to link to here";
        fs::create_symlink("/dev/zero", native, ec);
        if (ec) return "no symbolic links here";
        return std::nullopt;
    case Thing::Folder: fs::create_directories(native, ec); return std::nullopt;
    case Thing::TooLarge:
        // Sparse where the file system allows: no disk room taken.
        writeBytes(native, "");
        fs::resize_file(native, kPastTheLimit, ec);
        if (ec) return "no file of that size can be made here";
        return std::nullopt;
    }
    return std::nullopt;
}

// The game's files with the definitions file replaced by `thing`.
auto definitionsAs(Thing thing)
{
    return [thing](Outcome& o) -> std::optional<std::string> {
        o.writeGame(kDefinitionsPath);
        if (auto skip = makeThing(thing, o.native(kDefinitionsPath))) return skip;
        platform::resetBytesReadCount();
        return std::nullopt;
    };
}

// The game in a folder of its own, the settings file in the working
// directory replaced by `thing`: a start that cannot read it falls back on
// the working directory, which holds no game.
auto settingsAs(Thing thing)
{
    return [thing](Outcome& o) -> std::optional<std::string> {
        o.game = o.folder.path() + "game" + static_cast<char>(fs::path::preferred_separator);
        o.writeGame("Tamsel.ini");
        if (auto skip = makeThing(thing, o.folder.file(kSettings))) return skip;
        platform::resetBytesReadCount();
        return std::nullopt;
    };
}

// ---- What the editor is to do -------------------------------------------------

// As for a definitions file that is not there: nothing loaded, nothing said.
void loadedNothing(Outcome& o)
{
    nothingLoaded(o);
    EXPECT_EQ(platform::bytesReadCount(), 0u);
}

void saveRefused(Outcome& o)
{
    EXPECT_FALSE(o.result);
    EXPECT_EQ(platform::bytesReadCount(), 0u);
}

std::vector<std::string> tooLarge(const Outcome& o)
{
    return {tooLargeMessage(o.path(kDefinitionsPath), kPastTheLimit, platform::kMaxDataFileSize)};
}

// Refused with its size and the limit, before a byte of it is read.
void refusedAsTooLarge(Outcome& o)
{
    EXPECT_FALSE(o.result);
    EXPECT_EQ(o.session->workspace().records.count(), 0);
    EXPECT_EQ(o.session->workspace().shownIndex, -1);
    EXPECT_EQ(platform::bytesReadCount(), 0u);
}

// A settings file that cannot be read: the start uses the working directory.
void startedInTheWorkingDirectory(Outcome& o)
{
    EXPECT_EQ(o.session->gameFolder().text(), o.folder.path());
    EXPECT_EQ(o.session->workspace().records.count(), 0);
}

// "Change" to the game: loaded, whatever the settings file is.
void changedToTheGame(Outcome& o)
{
    EXPECT_EQ(o.session->gameFolder().text(), o.game);
    EXPECT_EQ(o.session->workspace().records.count(), 2);
}

const Situation kSpecialDataFiles[] = {
    {"definitions file is a FIFO, load", definitionsAs(Thing::Fifo), Action::Load, std::nullopt, none, {},
     loadedNothing},
    {"definitions file is a FIFO, save", definitionsAs(Thing::Fifo), Action::Save, std::nullopt, saveFailed, {},
     saveRefused},
    {"definitions file is a link to a device, load", definitionsAs(Thing::DeviceLink), Action::Load, std::nullopt,
     none, {}, loadedNothing},
    {"definitions file is a link to a device, save", definitionsAs(Thing::DeviceLink), Action::Save, std::nullopt,
     saveFailed, {}, saveRefused},
    {"definitions file past the limit, load", definitionsAs(Thing::TooLarge), Action::Load, std::nullopt, tooLarge,
     {}, refusedAsTooLarge},
    {"definitions file past the limit, save", definitionsAs(Thing::TooLarge), Action::Save, std::nullopt,
     [](const Outcome& o) {
         std::vector<std::string> twice = tooLarge(o);
         twice.push_back(twice.front());
         return twice;
     },
     {}, refusedAsTooLarge},

    {"settings file is a FIFO, start", settingsAs(Thing::Fifo), Action::Start, std::nullopt, none, {},
     startedInTheWorkingDirectory},
    {"settings file is a link to a device, start", settingsAs(Thing::DeviceLink), Action::Start, std::nullopt, none,
     {}, startedInTheWorkingDirectory},
    {"settings file is a folder, start", settingsAs(Thing::Folder), Action::Start, std::nullopt, none, {},
     startedInTheWorkingDirectory},
    {"settings file past the limit, start", settingsAs(Thing::TooLarge), Action::Start, std::nullopt, none, {},
     [](Outcome& o) {
         // Its first line is read as far as a setting can go, and no further.
         EXPECT_EQ(o.session->gameFolder().text(), std::string(kSettingsMaxChars, '\0'));
         EXPECT_EQ(platform::bytesReadCount(), kSettingsMaxChars);
     }},
    // The folder is changed all the same; the setting is not kept, silently.
    {"settings file is a FIFO, change", settingsAs(Thing::Fifo), Action::ChangeFolder, std::nullopt, none, {},
     changedToTheGame},
    {"settings file is a link to a device, change", settingsAs(Thing::DeviceLink), Action::ChangeFolder,
     std::nullopt, none, {}, changedToTheGame},
    {"settings file is a folder, change", settingsAs(Thing::Folder), Action::ChangeFolder, std::nullopt, none, {},
     changedToTheGame},
    {"settings file past the limit, change", settingsAs(Thing::TooLarge), Action::ChangeFolder, std::nullopt, none,
     {kSettings},
     [](Outcome& o) {
         changedToTheGame(o);
         EXPECT_EQ(o.folder.read(kSettings), o.game) << "a regular file, however large, is replaced";
     }},
};

class SpecialDataFiles : public ::testing::TestWithParam<Situation> {};

TEST_P(SpecialDataFiles, GiveTheirOwnBehaviourAndNothingElse) { expectSituation(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Table, SpecialDataFiles, ::testing::ValuesIn(kSpecialDataFiles), CaseName{});

}  // namespace
}  // namespace orvale::test
