// The file situations a user meets, one case each: files that may not be
// written, data folders that are missing or are files, game folders on paths
// too long to use, a settings file that names a folder that is gone, tiny
// display-text files and a picture folder full of files that are not TGA
// pictures. Each case gives the editor's stated behaviour and nothing else:
// no crash, no other message, and no file written but the ones named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "image/find_picture.h"
#include "image/preview_picture.h"
#include "image/tga_builder.h"
#include "platform/files.h"
#include "robustness_helpers.h"
#include "situations.h"
#include "texts/description_table.h"
#include "texts/descriptions_dialog_state.h"
#include "texts/new_ancillary.h"
#include "workspace/editor_session.h"

namespace orvale::test {
namespace {

namespace fs = std::filesystem;
using platform::FaultPlan;

// ---- Situations ----------------------------------------------------------------

std::optional<std::string> normalGame(Outcome& o)
{
    // Returning nullopt means the scene is ready. A text, as readOnlyDataFolder may return, says
    // why the case cannot be set up on this machine.
    o.writeGame();
    return std::nullopt;
}

// Writes nothing at all, so the game folder exists without a "data" inside it.
std::optional<std::string> dataFolderMissing(Outcome&) { return std::nullopt; }

std::optional<std::string> dataIsAFile(Outcome& o)
{
    // A file takes the name the folder should have, so no path below "data" can be opened or
    // created.
    o.folder.write("data", "not a folder\r\n");
    return std::nullopt;
}

std::optional<std::string> readOnlyDefinitions(Outcome& o)
{
    o.writeGame();
    // Takes the write bit from owner, group and others alike, since one left over could still let
    // the process write. Reading stays possible, so the load before the save works.
    fs::permissions(o.native(kDefinitionsPath), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    return std::nullopt;
}

// The game's files, with `relative` made read-only.
std::function<std::optional<std::string>(Outcome&)> readOnly(std::string_view relative)
{
    // The lambda copies the view, not the characters behind it, so the text passed in must outlive
    // the table. The rows pass named path constants.
    return [relative](Outcome& o) -> std::optional<std::string> {
        o.writeGame();
        fs::permissions(o.native(relative), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        return std::nullopt;
    };
}

std::optional<std::string> definitionsFileIsAFolder(Outcome& o)
{
    // The folder can only be made while no file holds its name, so the definitions path is handed
    // to writeGame first and the folder is created after it.
    o.writeGame(kDefinitionsPath);
    fs::create_directories(o.native(kDefinitionsPath));
    return std::nullopt;
}

std::function<std::optional<std::string>(Outcome&)> definitionsOf(std::string bytes)
{
    // Captures the bytes by value, because the parameter is gone by the time the case runs.
    return [bytes](Outcome& o) -> std::optional<std::string> {
        o.writeGame(kDefinitionsPath);
        o.put(kDefinitionsPath, bytes);
        return std::nullopt;
    };
}

std::optional<std::string> readOnlyDataFolder(Outcome& o)
{
    // The files must be written before the folder loses its write bits, or the setup itself would
    // be refused.
    o.writeGame();
    const std::string data = o.native("data");
    fs::permissions(data, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // Permission bits do not bind root, and on Windows a read-only folder still takes new files,
    // so the setup tries to create a file instead of relying on the bits. If that works, the probe
    // is removed and the reason returned.
    const std::string probe = o.native("data/probe");
    if (std::ofstream(probe).good()) {
        std::error_code ec;
        fs::remove(probe, ec);
        return "this process may create files in a read-only folder (it runs as root, or on Windows)";
    }
    return std::nullopt;
}

// A game folder whose own path has `length` characters, the separator included.
std::string gameFolderOfLength(const Outcome& o, std::size_t length)
{
    // Adds folder names of at most 60 characters, each with its separator, until the path has the
    // length asked for. From 40 characters to 250 the path grows to 101, 162, 223 and then, with a
    // name of 26, to 250. A start already longer than the length comes back unchanged, which the
    // check in longGameFolder reports.
    const char sep = static_cast<char>(fs::path::preferred_separator);
    std::string game = o.folder.path();
    while (game.size() < length) {
        const std::size_t rest = length - game.size();
        std::size_t chunk = rest - 1 > 60 ? 60 : rest - 1;  // characters before the next separator
        // With 62 characters to go, a name of 60 and its separator would leave 1, room for a
        // separator but no name. Taking 59 instead leaves 2: one letter and the separator.
        if (rest - (chunk + 1) == 1) --chunk;                // never leave room for a lone separator
        game += std::string(chunk, 'g');
        game += sep;
    }
    return game;
}

std::optional<std::string> longGameFolder(Outcome& o, std::size_t length)
{
    // The game folder is chosen before writeGame, so that the game's files are laid out below the
    // long path.
    o.game = gameFolderOfLength(o, length);
    EXPECT_EQ(o.game.size(), length);
    o.writeGame();
    // A picture that would show, were its path not too long.
    std::string tga = headerBytes(trueColour(kPreviewWidth, kPreviewHeight, 32));
    // Four bytes for each pixel, as the 32 bits in the header ask, so the picture is complete and
    // only its path can keep it from being shown.
    tga += std::string(std::size_t{kPreviewWidth} * kPreviewHeight * 4, '\x40');
    o.put("data/ui/ancillaries/alpha.tga", tga);
    return std::nullopt;
}

// With 250 characters, "data" and its separator already bring the path to 255, so a file name of
// even one character goes past the limit.
std::optional<std::string> tooLongGameFolder(Outcome& o) { return longGameFolder(o, 250); }
// The length of the name is taken off 255, so that folder and name together land exactly on the
// limit. One character more would turn this into the refused case.
std::optional<std::string> longestGameFolder(Outcome& o) { return longGameFolder(o, 255 - kDefinitionsFileName.size()); }

std::optional<std::string> settingsNameAFolderThatIsGone(Outcome& o)
{
    // The settings name a folder "gone" that this setup does not create. The final separator is
    // written too, because the check compares the stored text character by character.
    o.folder.write("Tamsel.ini", o.folder.file("gone") + static_cast<char>(fs::path::preferred_separator));
    return std::nullopt;
}

std::function<std::optional<std::string>(Outcome&)> displayTextOf(std::string bytes)
{
    // The complete game is written first and then only the display text is replaced, so the
    // outcome depends on these bytes and not on some other missing file.
    return [bytes](Outcome& o) -> std::optional<std::string> {
        o.writeGame();
        o.put(kDescriptionsPath, bytes);
        return std::nullopt;
    };
}

// Fills the folder with entries that should fail at different points: wrong contents, too few
// bytes for a header, a header without pixels, a size the data cannot back, an unsuitable pixel
// depth, and a folder with a picture's name.
std::optional<std::string> picturesThatAreNotTga(Outcome& o)
{
    o.writeGame();
    o.put("data/ui/ancillaries/alpha.tga", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0!\0\0\0)");
    o.put("data/ui/ancillaries/beta.tga", "not a picture at all\r\n");
    o.put("data/ui/ancillaries/empty.tga", "");
    // The length is given because the text begins with a NUL, where a C string would end. Ten
    // bytes stop inside the 18-byte TGA header.
    o.put("data/ui/ancillaries/short.tga", std::string("\0\0\x02\0\0\0\0\0\0\0", 10));
    o.put("data/ui/ancillaries/header_only.tga", headerBytes(trueColour(kPreviewWidth, kPreviewHeight, 32)));
    // The header claims 32767 by 32767 pixels of 32 bits, close to 4 GiB once unpacked, with six
    // bytes behind it. A reader that reserved the memory on the header's word alone would show up
    // here.
    o.put("data/ui/ancillaries/huge_runs.tga",
          headerBytes(trueColour(0x7FFF, 0x7FFF, 32, 32, 10)) + std::string("\xFF\1\2\3\4\x7F", 6));
    // Has the preview's size and all its pixel data, two bytes for each pixel, so the depth of 16
    // bits is what sets it apart from the picture in longGameFolder.
    o.put("data/ui/ancillaries/sixteen_bits.tga",
          headerBytes(trueColour(kPreviewWidth, kPreviewHeight, 16)) +
              std::string(std::size_t{kPreviewWidth} * kPreviewHeight * 2, '\x11'));
    o.put("data/ui/ancillaries/readme.txt", "Pictures go here.\r\n");
    o.put("data/ui/ancillaries/Thumbs.db", std::string(64, '\xD0'));
    std::error_code ec;
    fs::create_directories(o.native("data/ui/ancillaries/folder.tga"), ec);
    return std::nullopt;
}

// ---- Checks -------------------------------------------------------------------

void saveRefusedEditsKept(Outcome& o)
{
    // A refused save must report failure and still count the edits as unsaved, so that the user
    // can try again without typing them anew.
    EXPECT_FALSE(o.result);
    EXPECT_TRUE(o.session->hasUnsavedEdits());
}

void createdAll(Outcome& o)
{
    // Creation and the appends to the text files are judged apart: the record has to be in the
    // session and on show even in cases where an append failed.
    EXPECT_TRUE(o.result) << "the ancillary is created although no file could be appended";
    EXPECT_GE(o.session->findRecord("gamma"), 0);
    EXPECT_EQ(o.shownName(), "gamma");
}

// The descriptions dialog of alpha on a file without its entries.
void emptyFields(Outcome& o)
{
    // A file without the entries is no error: the dialog opens, builds the three keys from the
    // ancillary's name and leaves their texts empty.
    EXPECT_TRUE(o.result);
    const DescriptionFields& f = o.descriptions->fields();
    EXPECT_EQ(f.nameKey, u"{alpha}");
    EXPECT_EQ(f.descriptionKey, u"{alpha_desc}");
    EXPECT_EQ(f.effectsKey, u"{alpha_effects_desc}");
    EXPECT_EQ(f.nameText, u"");
    EXPECT_EQ(f.descriptionText, u"");
    EXPECT_EQ(f.effectsText, u"");
}

// What the dialog's Save writes to a file that held `kept` (as 8-bit text).
std::function<void(Outcome&)> rewrittenFrom(std::string kept)
{
    // Returns a check that compares the whole file, so a lost or doubled line fails as well. What
    // the file held stays in front, then come a divider line and the three entries, all as 16-bit
    // units. A file of the single byte FF therefore keeps it as one character.
    return [kept](Outcome& o) {
        EXPECT_TRUE(o.result);
        EXPECT_EQ(o.folder.read(kDescriptionsPath),
                  utf16le(kept + "\r\n\xAC---------------\r\n\r\n"
                                 "{alpha} Alpha the Archivist\r\n\r\n"
                                 "{alpha_desc}\r\n\r\n\r\n"
                                 "{alpha_effects_desc}\r\n\r\n",
                          true));
    };
}

// What the append leaves in a display-text file that held `before`: the
// entries as 16-bit code units, or as 8-bit text in a file of 8-bit text.
std::function<void(Outcome&)> appendedTo(std::string before, bool eightBit = false)
{
    // Both values are captured by copy, since the returned check runs long after this call. It
    // starts with createdAll and then compares both appended files byte for byte.
    return [before, eightBit](Outcome& o) {
        createdAll(o);
        const std::string text =
            "{gamma} Insert Name Here\r\n\r\n"
            "{gamma_desc}\r\nTodo: add description\r\n\r\n"
            "{gamma_effects_desc}\r\nTodo: add effects description\r\n\r\n";
        // The entries must match the file's own encoding, because 16-bit units appended to 8-bit
        // text, or the reverse, would leave a file that cannot be read as one text.
        const std::string entries = eightBit ? text : utf16le(text, false);
        // A file that held nothing gets the byte-order mark FF FE in front of the entries. One
        // that held something keeps its bytes as they were and gets no second mark.
        EXPECT_EQ(o.folder.read(kDescriptionsPath), (before.empty() ? std::string("\xFF\xFE") : before) + entries);
        EXPECT_EQ(o.folder.read(kEnumsPath), std::string(kGameEnums) + "gamma\r\ngamma_desc\r\ngamma_effects_desc\r\n");
    };
}

const std::string kDefs(kDefinitionsPath);
const std::string kBak(kBackupPath);
// These strings stand above kSituations because globals in one source file are initialised in the
// order they are defined. Moved below it, the rows would read strings not yet constructed.
const std::string kTexts(kDescriptionsPath);
// Its copy as it was before a rewrite.
const std::string kTextsBackup = kTexts + ".bak";
const std::string kEnums(kEnumsPath);

// A row reads: title, setup, action, simulated fault, expected messages, files that may change,
// and a last check. No fault plan means the failure has to come from the setup itself, and an
// empty file list means nothing may be written.
const Situation kSituations[] = {
    // Files that may not be written.
    {"definitions file that cannot be opened for writing", normalGame, Action::Save,
     FaultPlan{0, false, false, false, true}, saveFailed, {}, saveRefusedEditsKept},
    {"definitions file that cannot be replaced", normalGame, Action::Save, FaultPlan{0, false, true, false, false},
     saveFailed, {}, saveRefusedEditsKept},
    {"definitions file made read only", readOnlyDefinitions, Action::Save, std::nullopt, saveFailed, {},
     [](Outcome& o) {
         saveRefusedEditsKept(o);
         // Writable again: the next Save writes the edits of before and after.
         fs::permissions(o.native(kDefinitionsPath), fs::perms::owner_write, fs::perm_options::add);
         // Alpha's refused edit is still pending, and a second one is now made on beta. The save
         // below must write both, which the two checks on unique confirm.
         o.pick("beta");
         o.session->panel().unique = true;
         // Drops the messages of the refused save, so that the empty list checked below speaks for
         // the second save alone.
         o.window.forget();
         ASSERT_TRUE(o.session->SaveAll());
         EXPECT_TRUE(o.window.messages.empty());
         const auto& records = o.session->workspace().records;
         EXPECT_EQ(records[o.session->findRecord("alpha")].unique, 1);
         EXPECT_EQ(records[o.session->findRecord("beta")].unique, 1);
     }},
    {"display text file made read only, save descriptions", readOnly(kDescriptionsPath),
     Action::SaveDescriptions, std::nullopt,
     [](const Outcome& o) {
         // The message holds the full path, which is known only once the case has its temporary
         // folder, so the row carries a function instead of a fixed text.
         return std::vector<std::string>{"Failed to save, could not open file " + o.path(kDescriptionsPath)};
     },
     {}, [](Outcome& o) { EXPECT_FALSE(o.result); }},
    {"enumeration file made read only, new ancillary", readOnly(kEnumsPath), Action::Create, std::nullopt,
     [](const Outcome& o) { return std::vector<std::string>{"Failed to open file " + o.path(kEnumsPath)}; },
     {kTexts}, createdAll},
    {"definitions file is a folder, load", definitionsFileIsAFolder, Action::Load, std::nullopt, none, {},
     nothingLoaded},
    {"definitions file is a folder, save", definitionsFileIsAFolder, Action::Save, std::nullopt, saveFailed, {},
     [](Outcome& o) { EXPECT_FALSE(o.result); }},
    {"definitions file of 0 bytes, load", definitionsOf(""), Action::Load, std::nullopt, none, {},
     [](Outcome& o) {
         // Unlike a missing file, one of 0 bytes loads successfully, with no records, a count of
         // zero and -1 for the record on show.
         EXPECT_TRUE(o.result);
         EXPECT_EQ(o.session->workspace().records.count(), 0);
         EXPECT_EQ(o.session->panel().count, "0 Ancillaries");
         EXPECT_EQ(o.session->workspace().shownIndex, -1);
     }},
    {"definitions file with a line the reader does not know, load",
     definitionsOf("Ancillary alpha\r\n    Image alpha.tga\r\n\r\nAncilary beta\r\n    Image beta.tga\r\n"),
     Action::Load, std::nullopt,
     [](const Outcome& o) { return std::vector<std::string>{keptLinesMessage(o.session->lastReadReport())}; },
     {},
     [](Outcome& o) {
         EXPECT_TRUE(o.result);
         // Stops the check if the number is wrong, since indexing an empty list below would be
         // undefined.
         ASSERT_EQ(o.session->lastReadReport().keptLines.size(), 1u);
         // Lines count from 1 and blank ones are included: alpha, its image, the blank line, then
         // the misspelt "Ancilary beta" as the fourth. It starts no record, so the panel lists
         // alpha alone.
         EXPECT_EQ(o.session->lastReadReport().keptLines[0].line, 4u);
         EXPECT_EQ(o.session->lastReadReport().keptLines[0].text, "Ancilary beta");
         EXPECT_EQ(o.session->panel().ancillaries.entries(), std::vector<std::string>{"alpha"});
     }},
    {"data folder made read only", readOnlyDataFolder, Action::Save, std::nullopt, saveFailed, {},
     saveRefusedEditsKept},

    // No data folder.
    {"data folder missing, load", dataFolderMissing, Action::Load, std::nullopt, none, {}, nothingLoaded},
    {"data folder missing, save", dataFolderMissing, Action::Save, std::nullopt, saveFailed, {},
     [](Outcome& o) { EXPECT_FALSE(o.result); }},
    {"data folder missing, edit descriptions", dataFolderMissing, Action::OpenDescriptions, std::nullopt,
     errorLoading, {}, [](Outcome& o) { EXPECT_FALSE(o.result); }},
    {"data folder missing, new ancillary", dataFolderMissing, Action::Create, std::nullopt, bothAppendsFail, {},
     createdAll},
    {"data is a file, load", dataIsAFile, Action::Load, std::nullopt, none, {}, nothingLoaded},
    {"data is a file, save", dataIsAFile, Action::Save, std::nullopt, saveFailed, {},
     [](Outcome& o) { EXPECT_FALSE(o.result); }},
    {"data is a file, edit descriptions", dataIsAFile, Action::OpenDescriptions, std::nullopt, errorLoading, {},
     [](Outcome& o) { EXPECT_FALSE(o.result); }},
    {"data is a file, new ancillary", dataIsAFile, Action::Create, std::nullopt, bothAppendsFail, {}, createdAll},

    // Data paths longer than 255 characters are refused as if the files could not be opened.
    {"game folder of 250 characters, load", tooLongGameFolder, Action::Load, std::nullopt, none, {}, nothingLoaded},
    {"game folder of 250 characters, save", tooLongGameFolder, Action::Save, std::nullopt, saveFailed, {},
     [](Outcome& o) { EXPECT_FALSE(o.result); }},
    {"game folder of 250 characters, edit descriptions", tooLongGameFolder, Action::OpenDescriptions,
     std::nullopt, errorLoading, {}, [](Outcome& o) { EXPECT_FALSE(o.result); }},
    {"game folder of 250 characters, new ancillary", tooLongGameFolder, Action::Create, std::nullopt,
     bothAppendsFail, {}, createdAll},
    {"game folder of 250 characters, preview", tooLongGameFolder, Action::Preview, std::nullopt, none, {},
     [](Outcome& o) {
         // At least one preview must have been asked for, or the comparison below would hold with
         // zero on both sides.
         EXPECT_GE(o.previews, 1);
         EXPECT_EQ(o.placeholders, o.previews);
     }},
    {"definitions path of exactly 255 characters, load", longestGameFolder, Action::Load, std::nullopt, none, {},
     [](Outcome& o) {
         // The limit includes 255 itself: both records load from a path of exactly that length,
         // with no message.
         EXPECT_TRUE(o.result);
         EXPECT_EQ(o.session->workspace().records.count(), 2);
     }},

    // The settings file names a folder that is gone: used as it stands, nothing loaded, nothing said.
    {"settings file naming a folder that no longer exists", settingsNameAFolderThatIsGone, Action::Start,
     std::nullopt, none, {},
     [](Outcome& o) {
         // Built by the same expression as in the setup, since the folder must appear as the
         // settings file gave it, final separator included, although nothing exists there.
         const std::string gone = o.folder.file("gone") + static_cast<char>(fs::path::preferred_separator);
         EXPECT_EQ(o.session->gameFolder().text(), gone);
         EXPECT_EQ(o.session->panel().gamePath, gone);
         EXPECT_EQ(o.session->workspace().records.count(), 0);
         EXPECT_EQ(o.session->workspace().shownIndex, -1);
     }},

    // Tiny display-text files: 0 bytes and FF FE load as an empty text, one byte as one character.
    {"display text file of 0 bytes, edit descriptions", displayTextOf(""), Action::OpenDescriptions, std::nullopt,
     none, {}, emptyFields},
    {"display text file of 1 byte, edit descriptions", displayTextOf("\xFF"), Action::OpenDescriptions,
     std::nullopt, none, {}, emptyFields},
    {"display text file of 2 bytes, edit descriptions", displayTextOf("\xFF\xFE"), Action::OpenDescriptions,
     std::nullopt, none, {}, emptyFields},
    {"display text file of 0 bytes, save descriptions", displayTextOf(""), Action::SaveDescriptions,
     std::nullopt, none, {kTexts, kTextsBackup}, rewrittenFrom("")},
    {"display text file of 1 byte, save descriptions", displayTextOf("\xFF"), Action::SaveDescriptions,
     std::nullopt, none, {kTexts, kTextsBackup}, rewrittenFrom("\xFF")},
    {"display text file of 2 bytes, save descriptions", displayTextOf("\xFF\xFE"), Action::SaveDescriptions,
     std::nullopt, none, {kTexts, kTextsBackup}, rewrittenFrom("")},
    {"display text file of 0 bytes, new ancillary", displayTextOf(""), Action::Create, std::nullopt, none,
     {kTexts, kEnums}, appendedTo("")},
    // One byte, no byte-order mark: a file of 8-bit text, which 8-bit entries extend.
    {"display text file of 1 byte, new ancillary", displayTextOf("\xFF"), Action::Create, std::nullopt, none,
     {kTexts, kEnums}, appendedTo("\xFF", true)},
    {"display text file of 2 bytes, new ancillary", displayTextOf("\xFF\xFE"), Action::Create, std::nullopt,
     none, {kTexts, kEnums}, appendedTo("\xFF\xFE")},

    // Pictures that cannot be shown: the placeholder, silently.
    {"picture folder full of files that are not TGA pictures", picturesThatAreNotTga, Action::Preview,
     std::nullopt, none, {},
     [](Outcome& o) {
         // The lower bound makes sure the unusable pictures were really asked for. The next line
         // then wants a placeholder for every preview, so a single picture shown by mistake fails
         // the case.
         EXPECT_GE(o.previews, 12);
         EXPECT_EQ(o.placeholders, o.previews);
     }},
};

class FileSituations : public ::testing::TestWithParam<Situation> {
protected:
    // The fault plan is shared by the whole program and outlives a test. Clearing it here works
    // even when an assertion ended the test early, so one row's simulated failure cannot reach the
    // next.
    void TearDown() override { platform::clearFaultPlan(); }
};

// The body is the same for every row, so a new situation needs only a new row in kSituations and,
// where required, its own setup or check.
TEST_P(FileSituations, GiveTheirOwnBehaviourAndNothingElse) { expectSituation(GetParam()); }

// Makes each row a test of its own, with CaseName supplying the name. gtest needs these names to
// be distinct, so two rows should not share a title.
INSTANTIATE_TEST_SUITE_P(Table, FileSituations, ::testing::ValuesIn(kSituations), CaseName{});

// Saving with a definitions path of exactly 255 characters works: the new
// file beside it and the .bak fit wherever the file itself does.
TEST(LongestPaths, SaveWritesTheDefinitionsFileAndItsBackup)
{
    Outcome o;
    // The setup is called directly, so that the snapshot can be taken between it and the save.
    longestGameFolder(o);
    const Snapshot before = o.snapshot();
    Situation save{"save", normalGame, Action::Save, std::nullopt, none, {}, {}};
    run(o, save);
    EXPECT_TRUE(o.result);
    EXPECT_TRUE(o.window.messages.empty());
    // The backup must hold the definitions as they were before the save, byte for byte, while the
    // record in the session carries the edit.
    EXPECT_EQ(readBytes(o.native(kBackupPath)), kGameDefinitions);
    EXPECT_EQ(o.session->workspace().records[o.session->findRecord("alpha")].unique, 1);
    Snapshot after = o.snapshot();
    // Only the number of entries is compared, because the contents are meant to change. A working
    // file left behind by the save would make it one higher.
    EXPECT_EQ(after.size(), before.size()) << "no file left beside them";
}

}  // namespace
}  // namespace orvale::test
