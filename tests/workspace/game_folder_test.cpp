/*
 * Checks how the text of the game folder is found, used and stored. At start-up it is the first
 * line of a settings file in the working directory or, without such a file, the working directory
 * itself, and the data path is formed by joining fixed text straight onto it. A folder the user
 * chooses gets a final separator if it has none, and remembering it writes the text for the next
 * start to read back. The later tests go through an editor session, where changing folder also
 * asks about unsaved edits, reloads the definitions and writes the settings file.
 */
#include "workspace/game_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/paths.h"
#include "session_fixture.h"
#include "support/system.h"
#include "support/temp_folder.h"

namespace orvale::test {
namespace {

namespace fs = std::filesystem;

constexpr bool kWindowsPaths = kOnWindows;
// Tests that need two spellings of a name to be two separate files depend on this and skip or
// relax their checks where it is false.
constexpr bool kCaseSensitiveFileSystem = !kOnWindows;

const std::string kSep(1, platform::nativeSeparator());

// Holds exactly one ancillary, so a count of "1 Ancillaries" shows that this file was the one
// loaded.
const char* const kOneAncillary = "Ancillary a\n    Image a.tga\n";

class GameFolderTest : public SessionTest {
protected:
    // A game folder inside the temporary folder, with a definitions file.
    std::string makeGame(std::string_view name = "game")
    {
        // The definitions file is written below the named folder, but the path returned has no
        // final separator. Tests that need one must add kSep themselves.
        folder.write(std::string(name) + "/data/export_descr_ancillaries.txt", kOneAncillary);
        return folder.file(name);
    }
    // A new GameFolder is built on each call, so what it reports comes from the disk and not from
    // what an earlier object remembered.
    GameFolder startUp() const
    {
        GameFolder game(workingDirectory());
        game.findAtStartUp();
        return game;
    }
    [[nodiscard]] std::vector<std::string> settingsFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            const std::string name = entry.path().filename().string();
            // Matches by length and first letter, "Tamsel.ini" having 10 characters, so any letter
            // case is found and returned as it stands on disk. Other files in the folder must not
            // fit this pattern.
            if (name.size() == 10 && (name[0] == 't' || name[0] == 'T')) names.push_back(name);
        }
        return names;
    }
};

TEST_F(GameFolderTest, WithoutASettingsFileTheWorkingDirectoryIsUsed)
{
    EXPECT_EQ(startUp().text(), workingDirectory() + kSep);
}

TEST_F(GameFolderTest, ASettingsFileWithAFinalSeparatorGivesTheFolderThatLoads)
{
    const std::string game = makeGame() + kSep;
    folder.write("Tamsel.ini", game);
    EXPECT_EQ(startUp().text(), game);

    // A second session, apart from the fixture's own, because Start is what has to find the folder
    // and load from it.
    EditorSession s(window, workingDirectory());
    s.Start();
    EXPECT_EQ(s.panel().gamePath, game);
    EXPECT_EQ(s.panel().count, "1 Ancillaries");
    EXPECT_EQ(s.workspace().workingCopy.name, "a");
}

TEST_F(GameFolderTest, ASettingsFileWithoutAFinalSeparatorRunsTheNamesTogether)
{
    const std::string game = makeGame();
    folder.write("Tamsel.ini", game);
    EXPECT_EQ(startUp().text(), game);
    // Nothing is put between the two parts: a text ending in "game" gives
    // "gamedata\export_descr_ancillaries.txt", which does not exist. The session then starts with
    // no records and no message.
    EXPECT_EQ(startUp().definitionsPath(), game + "data\\export_descr_ancillaries.txt");

    EditorSession s(window, workingDirectory());
    s.Start();
    EXPECT_EQ(s.panel().gamePath, game);
    EXPECT_EQ(s.panel().count, "0 Ancillaries");
    EXPECT_TRUE(s.workspace().records.empty());
    EXPECT_EQ(s.workspace().shownIndex, -1);
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(GameFolderTest, TheSettingsLineIsTakenAsReadWithItsLineEndAndAtMost254Characters)
{
    folder.write("Tamsel.ini", "C:\\games\\rtw\\\nsecond line\n");
    // Reading stops after the first line end, and that line end stays part of the text.
    EXPECT_EQ(startUp().text(), "C:\\games\\rtw\\\n");
    // An empty settings file is not the same as none: the text is empty instead of the working
    // directory, which leaves the data path relative.
    folder.write("Tamsel.ini", "");
    EXPECT_EQ(startUp().text(), "");
    EXPECT_EQ(startUp().definitionsPath(), "data\\export_descr_ancillaries.txt");
    folder.write("Tamsel.ini", std::string(300, 'x'));
    EXPECT_EQ(startUp().text(), std::string(254, 'x'));
}

TEST_F(GameFolderTest, TheSettingsFileIsWrittenWithNoLineEndAndReadBackUnchanged)
{
    GameFolder game(workingDirectory());
    game.setChosen(makeGame());
    EXPECT_EQ(game.text(), folder.file("game") + kSep);
    ASSERT_TRUE(game.remember());
    EXPECT_EQ(settingsFiles(), std::vector<std::string>{"tamsel.ini"});
    // The file holds the text and nothing more. A line end added here would become part of the
    // folder's text at the next start.
    EXPECT_EQ(folder.read("tamsel.ini"), game.text());
    EXPECT_EQ(startUp().text(), game.text());
}

TEST_F(GameFolderTest, BothNamesReachOneFileWhateverItsLetterCase)
{
    // The existing file has neither of the spellings used elsewhere. Remembering must write into
    // it and not create tamsel.ini beside it, so a single file remains.
    folder.write("TAMSEL.INI", "old\\");
    EXPECT_EQ(startUp().text(), "old\\");
    GameFolder game(workingDirectory());
    game.setChosen("new");
    ASSERT_TRUE(game.remember());
    if (kCaseSensitiveFileSystem) {
        EXPECT_EQ(settingsFiles(), std::vector<std::string>{"TAMSEL.INI"});
    }
    EXPECT_EQ(startUp().text(), game.text());
}

TEST_F(GameFolderTest, WithTwoSpellingsOnDiskWritingGoesToTheOneReadingTakes)
{
    if (!kCaseSensitiveFileSystem) GTEST_SKIP() << "one name only on this file system";
    folder.write("Tamsel.ini", "read\\");
    folder.write("tamsel.ini", "other\\");
    GameFolder game(workingDirectory());
    game.setChosen("chosen");
    ASSERT_TRUE(game.remember());
    // Reading prefers Tamsel.ini, so the choice has to be written there. Had it gone to
    // tamsel.ini, the next start would still have found the old text.
    EXPECT_EQ(folder.read("tamsel.ini"), "other\\");
    EXPECT_EQ(startUp().text(), game.text());
}

TEST_F(GameFolderTest, AChosenFolderGetsOneFinalSeparator)
{
    GameFolder game(workingDirectory());
    // A missing separator is added in the platform's form, but a final backslash or slash already
    // there is accepted on every platform and left as it is. That also keeps roots such as "C:\"
    // and "/" from getting a second one.
    game.setChosen("C:\\games\\rtw");
    EXPECT_EQ(game.text(), "C:\\games\\rtw" + kSep);
    game.setChosen("C:\\games\\rtw\\");
    EXPECT_EQ(game.text(), "C:\\games\\rtw\\");
    game.setChosen("/games/rtw/");
    EXPECT_EQ(game.text(), "/games/rtw/");
    game.setChosen("C:\\");
    EXPECT_EQ(game.text(), "C:\\");
    game.setChosen("/");
    EXPECT_EQ(game.text(), "/");
}

TEST_F(GameFolderTest, AFolderAtTheFileSystemRoot)
{
    const std::string root = fs::path(folder.path()).root_path().string();
    // Chosen in the browser: the root's own separator is kept, none added.
    GameFolder chosen(workingDirectory());
    chosen.setChosen(root);
    EXPECT_EQ(chosen.text(), root);
    EXPECT_EQ(chosen.definitionsPath(), root + "data\\export_descr_ancillaries.txt");

    // As the working directory: the separator is always appended, and the
    // doubled separator still names the root's data folder.
    GameFolder started(root);
    started.findAtStartUp();
    // A settings file at the root would supply the text in place of the working directory, and the
    // checks below would not apply.
    if (platform::fileExists(started.settingsReadPath())) GTEST_SKIP() << "a settings file stands at the root";
    EXPECT_EQ(started.text(), root + kSep);
    const auto resolved = platform::resolvePath(started.definitionsPath());
    ASSERT_TRUE(resolved.has_value());
    // Both sides are normalised so that the doubled separator does not count as a difference.
    EXPECT_EQ(fs::path(*resolved).lexically_normal(),
              (fs::path(root) / "data" / "export_descr_ancillaries.txt").lexically_normal());
    EXPECT_EQ(started.settingsReadPath(), root + "Tamsel.ini");
}

TEST_F(GameFolderTest, DataPathsMatchFoldersAndFilesOfAnotherLetterCase)
{
    folder.write("Game/DATA/Export_Descr_Ancillaries.TXT", kOneAncillary);
    open();
    // The text differs from the disk in the case of "game" and ends in a backslash, and the fixed
    // part differs in the case of "data" and of the file name, so the whole path has to be matched
    // regardless of case.
    session->gameFolder().setText(folder.path() + "game\\");
    EXPECT_TRUE(session->LoadWorkspace());
    EXPECT_EQ(session->panel().count, "1 Ancillaries");
}

TEST_F(GameFolderTest, ADataPathOver255CharactersIsRefusedAsMissing)
{
    open();
    std::string game = folder.path();
    // Sized so that the folder text comes to 246 characters: the temporary path, a name filling it
    // up to 245, and a backslash. The 33 characters of "data\export_descr_ancillaries.txt" then
    // make 279, over the limit. The temporary path must be shorter than 245, or the unsigned
    // subtraction would wrap.
    const std::string longName(255 - game.size() - 10, 'g');
    game += longName + "\\";
    // The file exists (where the system allows paths this long): only the
    // length keeps it from being opened.
    if (!kWindowsPaths) folder.write(longName + "/data/export_descr_ancillaries.txt", kOneAncillary);
    session->gameFolder().setText(game);
    ASSERT_GT(session->gameFolder().definitionsPath().size(), platform::kMaxPathLength);
    EXPECT_FALSE(session->LoadWorkspace());
    EXPECT_FALSE(session->SaveAll());
    // The one message belongs to the save; the failed load returns false without telling the user.
    EXPECT_EQ(orvale::test::withoutWriteReasons(window.messages), std::vector<std::string>{std::string(kSaveFailedMessage)});
}

TEST_F(GameFolderTest, ChangeCancelledChangesNothing)
{
    load(kOneAncillary);
    // No folder is queued in window.folders, which the test window answers as a cancelled dialog.
    session->ChangeGameFolder();
    EXPECT_EQ(window.folderTitles, std::vector<std::string>{"Locate your RTW install folder"});
    EXPECT_EQ(session->gameFolder().text(), folder.path());
    EXPECT_EQ(panel().count, "1 Ancillaries");
    EXPECT_TRUE(settingsFiles().empty());
}

TEST_F(GameFolderTest, ChangeSetsShowsLoadsAndRemembersTheFolder)
{
    load("Ancillary x\nAncillary y\n");
    window.folders = {makeGame()};
    session->ChangeGameFolder();
    const std::string expected = folder.file("game") + kSep;
    EXPECT_EQ(session->gameFolder().text(), expected);
    EXPECT_EQ(panel().gamePath, expected);
    EXPECT_EQ(panel().count, "1 Ancillaries");
    EXPECT_EQ(folder.read("tamsel.ini"), expected);
    // Nothing was edited after loading, so the old workspace is replaced without asking.
    EXPECT_TRUE(window.questions.empty());
}

TEST_F(GameFolderTest, AFolderWithoutDefinitionsIsStoredAllTheSame)
{
    load(kOneAncillary);
    // The folder exists but has no data below it. The change still goes through: the old records
    // are dropped, and the path is remembered for the next start.
    fs::create_directories(folder.file("empty"));
    window.folders = {folder.file("empty")};
    session->ChangeGameFolder();
    EXPECT_TRUE(ws().records.empty());
    EXPECT_TRUE(panel().ancillaries.empty());
    EXPECT_EQ(panel().count, "0 Ancillaries");
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(folder.read("tamsel.ini"), folder.file("empty") + kSep);
}

TEST_F(GameFolderTest, ChangeAsksBeforeDiscardingEditsAndNoKeepsEverything)
{
    load("Ancillary a\nAncillary b\n");
    // The tick is in the panel alone, so ChangeGameFolder must take uncommitted input into account
    // when it decides whether to ask.
    panel().unique = true;  // a, shown, is changed but not yet committed
    window.folders = {makeGame("other"), makeGame("other")};
    // Answers are used in order: No for the first call and Yes for the second.
    window.answers = {false, true};

    session->ChangeGameFolder();
    EXPECT_EQ(window.questions, std::vector<std::string>{"Discard the unsaved changes?"});
    EXPECT_EQ(session->gameFolder().text(), folder.path());
    EXPECT_EQ(panel().count, "2 Ancillaries");
    // After No the tick is still pending, which is why the second call asks again.
    EXPECT_TRUE(panel().unique);
    EXPECT_TRUE(settingsFiles().empty());

    session->ChangeGameFolder();
    EXPECT_EQ(window.questions.size(), 2u);
    EXPECT_EQ(session->gameFolder().text(), folder.file("other") + kSep);
    EXPECT_EQ(panel().count, "1 Ancillaries");
}

}  // namespace
}  // namespace orvale::test
