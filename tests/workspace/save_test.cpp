// The edited list, undo, and saving the definitions file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "model/definitions_reader.h"
#include "platform/files.h"
#include "session_fixture.h"

namespace orvale::test {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// The names are in alphabetical order, so they match the record indexes 0, 1 and 2 used below.
// Only "b" has a trigger, which shows whether data nobody edited survives a save. The tests
// compare this text byte for byte, line ends included.
const char* const kFile =
    ";the original file\r\n"
    "Ancillary a\r\n"
    "    Image a.tga\r\n"
    "    ExcludeCultures roman, greek\r\n"
    "    Effect Influence  1\r\n"
    "Ancillary b\r\n"
    "    Image b.tga\r\n"
    "Ancillary c\r\n"
    "    Image c.tga\r\n"
    "Trigger trigger_b\r\n"
    "    WhenToTest CharacterTurnEnd\r\n"
    "    Condition EndedInSettlement\r\n"
    "    AcquireAncillary b chance 10\r\n";

class Save : public SessionTest {
protected:
    // The fault plan lives outside the fixture. Clearing it here keeps a test that stops at a
    // failed ASSERT from passing its faults on to the next one.
    void TearDown() override { platform::clearFaultPlan(); }

    // Edits a (Unique), b (image), and leaves c shown with a change of its own.
    void editThree()
    {
        // Each pick stores the changes of the ancillary being left. The change to "c" at the end
        // is therefore still only on the panel, and a test that wants it in the edited list has to
        // pick another name.
        pick("a");
        panel().unique = true;
        pick("b");
        panel().image = "b2.tga";
        pick("c");
        panel().culture(Culture::Eastern) = true;
    }
    [[nodiscard]] RecordList fileRecords() const
    {
        // Reads the file from the disk again instead of asking the session, so a workspace that is
        // right while the file is wrong does not pass.
        RecordList records;
        readDefinitions(folder.read(kDefinitions), records);
        return records;
    }
    void expectAllEditsInFile() const
    {
        const RecordList records = fileRecords();
        // Protects the indexing below. A failed ASSERT leaves only this helper; the calling test
        // goes on.
        ASSERT_EQ(records.count(), 3);
        EXPECT_EQ(records[0].unique, 1);
        EXPECT_EQ(records[1].image, "b2.tga");
        EXPECT_EQ(records[2].excludeCultures, "eastern");
        // Nobody edited this trigger, so it must have come through the save unchanged.
        EXPECT_EQ(records[1].trigger.chance, "10");
    }
    [[nodiscard]] Names dataFolder() const
    {
        Names names;
        for (const auto& entry : fs::directory_iterator(folder.file("data"))) names.push_back(entry.path().filename().string());
        // The order of a directory listing is unspecified, hence the sort. The whole list is
        // compared so that a temporary file left behind is noticed.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(Save, UndoShowsTheLoadedStateAndLeavesTheLastNameSelected)
{
    load(kFile);
    editThree();
    // Leaving "c" stores its change, which makes the third edited name.
    pick("b");
    ASSERT_EQ(editedNames(), (Names{"a", "b", "c"}));
    ASSERT_TRUE(panel().undoEnabled);
    EXPECT_EQ(panel().image, "b2.tga");
    session->UndoAncillary();
    EXPECT_EQ(editedNames(), (Names{"a", "c"}));
    // The edited list now holds "a" and "c", and its selection is on "c" at index 1, while the
    // ancillary shown is still "b". The two need not agree.
    EXPECT_EQ(panel().edited.selected(), 1);
    EXPECT_EQ(panel().image, "b.tga");
    EXPECT_EQ(ws().workingCopy.image, "b.tga");
    // "b" has no edited record any more, so there is nothing left to undo for it.
    EXPECT_FALSE(panel().undoEnabled);
    EXPECT_EQ(shownName(), "b");
    EXPECT_EQ(editedCopy("b"), nullptr);
    // Leaving b now adds nothing.
    pick("a");
    EXPECT_EQ(editedNames(), (Names{"a", "c"}));
}

TEST_F(Save, UndoBringsBackTheTriggerPictureAndValuesOfTheWorkingCopy)
{
    load(kFile);
    pick("b");
    // Changed in the working copy directly, as the trigger is not edited through a control here.
    // Undo has to restore more than the panel's fields.
    session->workingCopy().trigger.chance = "50";
    session->SetPicture("found.tga");
    // Going away and back stores the edit and shows it again, which is what enables Undo.
    pick("a");
    pick("b");
    ASSERT_TRUE(panel().undoEnabled);
    EXPECT_EQ(ws().workingCopy.trigger.chance, "50");
    // Resets the counter, so that the one repaint checked below is the one caused by Undo bringing
    // back the picture.
    window.forget();
    session->UndoAncillary();
    EXPECT_EQ(ws().workingCopy.trigger.chance, "10");
    EXPECT_EQ(ws().workingCopy.image, "b.tga");
    EXPECT_TRUE(panel().edited.empty());
    // The only name was removed, so no entry is left to select.
    EXPECT_EQ(panel().edited.selected(), -1);
    EXPECT_EQ(window.repaints, 1);
}

TEST_F(Save, UndoOfAnAncillaryNotEditedDoesNothing)
{
    load(kFile);
    panel().unique = true;
    // The tick has not been stored yet because "a" was never left. Undo works on stored edits
    // only, so the tick stays.
    session->UndoAncillary();
    EXPECT_TRUE(panel().unique);
    // A change that exists only on the panel counts as unsaved too.
    EXPECT_TRUE(session->hasUnsavedEdits());
}

TEST_F(Save, ChoosingAnEditedEntryShowsThatAncillary)
{
    load(kFile);
    editThree();
    // Choosing only sets the selection of the list; SelectEdited then shows the ancillary of that
    // name.
    choose(panel().edited, "a");
    session->SelectEdited();
    EXPECT_EQ(shownName(), "a");
    EXPECT_TRUE(panel().unique);
    EXPECT_TRUE(panel().undoEnabled);
    // With no entry selected the call must leave the shown ancillary as it is.
    panel().edited.select(-1);
    session->SelectEdited();
    EXPECT_EQ(shownName(), "a");
}

TEST_F(Save, SaveWritesEveryEditReloadsAndShowsTheSameAncillary)
{
    load(kFile);
    editThree();
    pick("b");
    ASSERT_TRUE(session->SaveAll());
    EXPECT_TRUE(window.messages.empty());
    expectAllEditsInFile();
    EXPECT_EQ(shownName(), "b");
    EXPECT_EQ(panel().image, "b2.tga");
    EXPECT_TRUE(panel().edited.empty());
    EXPECT_TRUE(ws().editedRecords.empty());
    EXPECT_FALSE(panel().undoEnabled);
    EXPECT_FALSE(session->hasUnsavedEdits());
    // The backup holds the bytes from before the save, not the new ones.
    EXPECT_EQ(folder.read("data/export_descr_ancillaries.txt.bak"), kFile);
    EXPECT_EQ(dataFolder(), (Names{"export_descr_ancillaries.txt", "export_descr_ancillaries.txt.bak"}));
}

// A save reads its own bytes back while they go to the disk; what it shows
// afterwards is what a new session loading the saved file shows, also for a
// file the first load read only in part.
TEST_F(Save, AfterASaveTheWorkspaceIsAFreshLoadOfTheSavedFile)
{
    // The second text adds a line the reader does not know and a record behind it, so the
    // comparison also covers a file with kept lines.
    for (const std::string& original : {std::string(kFile), std::string(kFile) + "Type unknown\r\nAncillary d\r\n"}) {
        load(original);
        editThree();
        pick("b");
        ASSERT_TRUE(session->SaveAll());

        // A window of its own keeps the messages of the fresh session apart from those of the
        // session under test.
        FakeWindow otherWindow;
        EditorSession fresh(otherWindow, workingDirectory());
        fresh.gameFolder().setText(folder.path());
        ASSERT_TRUE(fresh.LoadWorkspace());
        EXPECT_EQ(ws().records, fresh.workspace().records);
        EXPECT_EQ(ws().effectCatalogue, fresh.workspace().effectCatalogue);
        EXPECT_EQ(ws().eventList, fresh.workspace().eventList);
        EXPECT_EQ(panel().ancillaries.entries(), fresh.panel().ancillaries.entries());
        // The kept line was told of once in this run, at the first load.
        EXPECT_TRUE(window.messages.empty());
        // The fresh session has not yet told of this folder and does so once. With no kept line
        // that is no message, with one kept line it is one, so the two counts agree for both
        // texts.
        EXPECT_EQ(otherWindow.messages.size(), session->lastReadReport().keptLines.size());
        EXPECT_EQ(session->lastReadReport().keptLines.size(), fresh.lastReadReport().keptLines.size());
        EXPECT_EQ(session->lastReadReport().triggers.size(), fresh.lastReadReport().triggers.size());
        // Leaves the window empty for the second round.
        window.forget();
    }
}

// Nothing edited, or only looked at: nothing is written, not even a .bak,
// and the workspace is loaded again.
TEST_F(Save, SaveWithNothingEditedWritesNothing)
{
    load(kFile);
    // Showing another ancillary and returning must not count as an edit.
    pick("b");
    pick("a");
    int repaints = 0;
    window.onRepaint = [&] { ++repaints; };
    ASSERT_TRUE(session->SaveAll());
    EXPECT_EQ(folder.read(kDefinitions), kFile);
    EXPECT_EQ(dataFolder(), Names{"export_descr_ancillaries.txt"});
    EXPECT_EQ(shownName(), "a");
    // The repaint is the visible sign that the workspace was loaded again although nothing was
    // written.
    EXPECT_GE(repaints, 1);
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(Save, ASecondSaveKeepsTheFirstSavesFileAsBackup)
{
    load(kFile);
    panel().unique = true;
    ASSERT_TRUE(session->SaveAll());
    // What the first save wrote; the second one has to move exactly these bytes into the backup.
    const std::string first = folder.read(kDefinitions);
    EXPECT_EQ(folder.read("data/export_descr_ancillaries.txt.bak"), kFile);
    // "a" is still shown after the save and is not left before the next one, so SaveAll has to
    // collect the change from the panel itself.
    panel().description = "a_desc";
    ASSERT_TRUE(session->SaveAll());
    EXPECT_EQ(folder.read("data/export_descr_ancillaries.txt.bak"), first);
    // The tick of the first save was read back from the file and written again with the second
    // edit.
    EXPECT_EQ(fileRecords()[0].unique, 1);
    EXPECT_EQ(fileRecords()[0].description, "a_desc");
}

// Lines the reader does not know stay where they are through any number of
// saves, and the records after them are saved like any other.
TEST_F(Save, LinesTheReaderDoesNotKnowSurviveEverySave)
{
    const std::string original = "Ancillary a\r\n    Type agent\r\nAncillary b\r\n    Hidden\r\n";
    load(original);
    pick("b");
    panel().unique = true;
    ASSERT_TRUE(session->SaveAll());
    // The new line goes directly below the header of "b", ahead of the unknown line, which keeps
    // its text and indentation.
    EXPECT_EQ(folder.read(kDefinitions), "Ancillary a\r\n    Type agent\r\nAncillary b\r\n    Unique\r\n    Hidden\r\n");
    panel().unique = false;
    ASSERT_TRUE(session->SaveAll());
    // Taking the tick away removes just the one line, so the file is again the original byte for
    // byte.
    EXPECT_EQ(folder.read(kDefinitions), original);
    EXPECT_EQ(session->lastReadReport().keptLines.size(), 2u);
}

TEST_F(Save, SaveIntoAFolderWithoutADefinitionsFileCreatesIt)
{
    // Creates the data folder without a definitions file in it.
    folder.write("data/placeholder", "");
    open();
    EXPECT_FALSE(session->LoadWorkspace());
    // Nothing is edited here either, but as the file is missing it is written all the same.
    ASSERT_TRUE(session->SaveAll());
    EXPECT_TRUE(folder.exists(kDefinitions));
    // There was no earlier file to copy, hence no backup.
    EXPECT_FALSE(folder.exists("data/export_descr_ancillaries.txt.bak"));
    EXPECT_EQ(panel().count, "0 Ancillaries");
    EXPECT_TRUE(ws().editedRecords.empty());
}

// Each way in which writing can fail leaves the file byte for byte, shows
// the message once, and keeps every edit for a later Save.
class SaveFault : public Save, public ::testing::WithParamInterface<int> {};

platform::FaultPlan planNumber(int n)
{
    platform::FaultPlan plan;
    switch (n) {
    case 0: plan.failOpen = true; break;
    case 1: plan.failClose = true; break;
    case 2: plan.failBackup = true; break;
    case 3: plan.failReplace = true; break;
    case 5: plan.failWrite = 2; break;  // the second write: the .bak's copy or the new file's
    // Number 4 has no case of its own and ends up here.
    default: plan.failWrite = 1; break;  // the first write
    }
    return plan;
}

TEST_P(SaveFault, LeavesTheFileAsItWasAndKeepsTheEdits)
{
    load(kFile);
    editThree();
    pick("b");
    // A copy, not a reference, so the comparison after the failed save is with the state before
    // it.
    const AncillaryRecord shownBefore = ws().workingCopy;
    platform::setFaultPlan(planNumber(GetParam()));
    EXPECT_FALSE(session->SaveAll());
    platform::clearFaultPlan();

    EXPECT_EQ(orvale::test::withoutWriteReasons(window.messages), Names{"Failed to open export_descr_ancillaries.txt for saving! Fatal Error"});
    EXPECT_EQ(folder.read(kDefinitions), kFile);
    // Nothing but the file itself, and perhaps its copy when the backup was
    // made before the last step failed.
    if (folder.exists("data/export_descr_ancillaries.txt.bak")) {
        EXPECT_EQ(folder.read("data/export_descr_ancillaries.txt.bak"), kFile);
        EXPECT_EQ(dataFolder(), (Names{"export_descr_ancillaries.txt", "export_descr_ancillaries.txt.bak"}));
    } else {
        EXPECT_EQ(dataFolder(), Names{"export_descr_ancillaries.txt"});
    }
    // The workspace as a failed Save leaves it.
    EXPECT_EQ(editedNames(), (Names{"a", "b", "c"}));
    // The edits have reached the records in memory although the file does not have them. That is
    // why the edited names must stay listed: they are what tells the next save that there is still
    // work to do.
    EXPECT_EQ(record("a").unique, 1);
    EXPECT_EQ(record("b").image, "b2.tga");
    EXPECT_EQ(shownName(), "b");
    EXPECT_EQ(ws().workingCopy, shownBefore);
    EXPECT_EQ(panel().image, "b2.tga");
    EXPECT_TRUE(panel().undoEnabled);
    EXPECT_TRUE(session->hasUnsavedEdits());

    // A later Save writes everything, the edits since included.
    panel().description = "later_desc";
    window.forget();
    ASSERT_TRUE(session->SaveAll());
    EXPECT_TRUE(window.messages.empty());
    expectAllEditsInFile();
    EXPECT_EQ(fileRecords()[1].description, "later_desc");
    // The file was still the original when this save began, so the backup holds that text whether
    // or not the failed attempt had already made one.
    EXPECT_EQ(folder.read("data/export_descr_ancillaries.txt.bak"), kFile);
}

// The upper end is excluded, so the numbers are 0 to 5, one for each plan above.
INSTANTIATE_TEST_SUITE_P(EveryStep, SaveFault, ::testing::Range(0, 6));

TEST_F(Save, AFailedWriteOfALargeFileAtAnyChunkLeavesItIntact)
{
    std::string big;
    // Each record takes roughly 125 bytes, about 1.5 million in all, enough for the writing to be
    // split into several chunks.
    for (int i = 0; i < 12000; ++i)
        big += "Ancillary anc_" + std::to_string(i) + "\r\n    Image scribe_ancillary.tga\r\n"
               "    Description some_long_description_key_" + std::to_string(i) + "\r\n"
               "    Effect Influence  1\r\n";
    load(big);
    panel().unique = true;
    // A plan without faults starts the count of writes afresh, so a successful save can be
    // measured first.
    platform::setFaultPlan({});
    ASSERT_TRUE(session->SaveAll());
    const int writes = platform::writesSinceFaultPlan();
    ASSERT_GE(writes, 2) << "the file should take several writes";
    const std::string saved = folder.read(kDefinitions);
    // Differs from the saved file, so each round of the loop has an edit to write. It stays
    // pending because each of those saves fails.
    panel().unique = false;
    for (int k = 1; k <= writes; ++k) {
        window.forget();
        platform::FaultPlan plan;
        // Fails the k-th write, so the loop breaks the save at each write counted above, from the
        // first to the last.
        plan.failWrite = k;
        platform::setFaultPlan(plan);
        EXPECT_FALSE(session->SaveAll()) << "write " << k;
        platform::clearFaultPlan();
        EXPECT_EQ(window.messages.size(), 1u);
        // Compared inside EXPECT_TRUE so that a mismatch does not print both texts, each more than
        // a million characters long.
        EXPECT_TRUE(folder.read(kDefinitions) == saved) << "write " << k;
    }
}

TEST_F(Save, AReadOnlyFileFailsOnceAndASaveAfterItBecameWritableWritesEverything)
{
    load(kFile);
    editThree();
    const fs::path file = folder.file(kDefinitions);
    // Takes the right to write from owner, group and others alike. Only the file changes, not its
    // folder.
    fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_FALSE(session->SaveAll());
    EXPECT_EQ(orvale::test::withoutWriteReasons(window.messages), Names{std::string(kSaveFailedMessage)});
    EXPECT_EQ(folder.read(kDefinitions), kFile);

    pick("a");
    // "a" already carries the tick from before the failure. The file must end up with both, which
    // the two checks after the save look at.
    panel().description = "after_desc";
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    window.forget();
    ASSERT_TRUE(session->SaveAll());
    EXPECT_TRUE(window.messages.empty());
    expectAllEditsInFile();
    EXPECT_EQ(fileRecords()[0].description, "after_desc");
    EXPECT_EQ(shownName(), "a");
}

TEST_F(Save, AFolderThatCannotBeWrittenFailsAndKeepsTheEdits)
{
    load(kFile);
    editThree();
    // The data folder replaced by a file of that name: nothing can be created in it.
    const std::string original = folder.read(kDefinitions);
    fs::rename(folder.file("data"), folder.file("data-moved"));
    folder.write("data", "not a folder");
    // Prepares the reply to the question whether to overwrite a file that changed outside.
    // Agreeing lets the save go on to the writing, which is the step meant to fail here.
    window.answers = {true};  // the file is gone: overwrite it all the same
    EXPECT_FALSE(session->SaveAll());
    EXPECT_EQ(window.questions, Names{std::string(kChangedOutsideQuestion)});
    EXPECT_EQ(orvale::test::withoutWriteReasons(window.messages), Names{std::string(kSaveFailedMessage)});
    fs::remove(folder.file("data"));
    // The folder returns with its file untouched, so the save that follows finds the same
    // definitions as at the load.
    fs::rename(folder.file("data-moved"), folder.file("data"));
    EXPECT_EQ(folder.read(kDefinitions), original);
    window.forget();
    ASSERT_TRUE(session->SaveAll());
    expectAllEditsInFile();
}

}  // namespace
}  // namespace orvale::test
