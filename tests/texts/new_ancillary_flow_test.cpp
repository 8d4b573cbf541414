// The "New Ancillary" button from end to end: the dialog's "Create" on the
// session's game folder and records, then the new record joining the session.
#include <gtest/gtest.h>

#include <memory>

#include "model/definitions_reader.h"
#include "model/definitions_writer.h"
#include "support/fake_window.h"
#include "support/temp_folder.h"
#include "texts/new_ancillary.h"
#include "workspace/editor_session.h"

namespace orvale {
namespace {

using Names = std::vector<std::string>;

// One game folder on disk and one session working on it. The session is null until load() or
// open() has run, so one of them must come before pick(), press() or shown().
class NewAncillaryFlow : public testing::Test {
protected:
    void SetUp() override
    {
        // The enum file starts empty and the text file holds only a UTF-16 little-endian byte
        // order mark. The definitions file is left to load(), so a test that calls open() alone
        // has none.
        folder.write("data/export_descr_ancillary_enums.txt", "");
        folder.write("data/text/export_ancillaries.txt", "\xFF\xFE");
    }

    void load(std::initializer_list<const char*> names)
    {
        RecordList records;
        for (const char* name : names) records.append(BuildNewAncillary(name));
        // The definitions come from the program's own writer, with a fixed time value so that the
        // contents do not depend on the clock.
        folder.write("data/export_descr_ancillaries.txt", writeDefinitions(records, platform::LocalTime{}));
        open();
        ASSERT_TRUE(session->LoadWorkspace());
    }

    void open()
    {
        std::string dir = folder.path();
        // The session is given the folder without its trailing separator, while the game folder
        // field below gets the path with it.
        dir.pop_back();
        session = std::make_unique<EditorSession>(window, dir);
        session->gameFolder().setText(folder.path());
    }

    void pick(std::string_view name)
    {
        EditingPanel& p = session->panel();
        p.ancillaries.select(p.ancillaries.find(name));
        session->SelectAncillary();
    }

    // What the button handler does: the dialog's "Create", then, when it
    // closed with OK, the record joins the session.
    bool press(std::string typed, NewAncillaryDialogState& dialog)
    {
        dialog.name = std::move(typed);
        // Create receives the session's records so that it can refuse a name already in use. On
        // failure the session is not touched, as the record joins only after Create has succeeded.
        if (!dialog.Create(session->gameFolder().text(), session->workspace().records, window)) return false;
        session->AddNewAncillary(dialog.record());
        return true;
    }

    // Takes the name from the list at the shown index, so an index left pointing at the wrong row
    // is noticed. A negative index means that nothing is shown.
    [[nodiscard]] std::string shown() const
    {
        const int at = session->workspace().shownIndex;
        return at < 0 ? std::string() : session->panel().ancillaries.text(at);
    }

    test::TempFolder folder;
    test::FakeWindow window;
    std::unique_ptr<EditorSession> session;
};

TEST_F(NewAncillaryFlow, ANameSortingBeforeTheShownOneKeepsItsEditsUnderItsOwnName)
{
    load({"b", "d"});
    pick("d");
    session->panel().unique = true;  // an edit of "d" not yet committed

    NewAncillaryDialogState dialog;
    // "a New" becomes "a_New" and sorts to row 0, moving "d" from row 1 to row 2. The pending edit
    // must still be stored under "d", although row 1 now names "b".
    ASSERT_TRUE(press("a New", dialog));

    const Workspace& ws = session->workspace();
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(session->panel().ancillaries.entries(), (Names{"a_New", "b", "d"}));
    EXPECT_EQ(session->panel().count, "3 Ancillaries");
    EXPECT_EQ(shown(), "a_New");
    EXPECT_EQ(ws.records.count(), 3);
    // Records keep the order in which they were added, so the new one is last here but first in
    // the sorted list.
    EXPECT_EQ(ws.records[2], BuildNewAncillary("a_New"));
    EXPECT_EQ(ws.workingCopy, BuildNewAncillary("a_New"));
    EXPECT_EQ(ws.editedRecords.count(), 1);
    EXPECT_EQ(ws.editedRecords[0].name, "d");
    EXPECT_EQ(ws.editedRecords[0].unique, 1);
    EXPECT_EQ(session->panel().effects.current.entries(), Names{"Influence  "});
    // The shown ancillary is not offered for exclusion by itself.
    EXPECT_EQ(session->panel().excluded.available.entries(), (Names{"b", "d"}));
    EXPECT_EQ(folder.read("data/export_descr_ancillary_enums.txt"), "a_New\r\na_New_desc\r\na_New_effects_desc\r\n");
}

TEST_F(NewAncillaryFlow, ANameSortingAfterTheShownOneLeavesItUnedited)
{
    load({"b", "d"});
    pick("b");
    NewAncillaryDialogState dialog;
    // "c" lands between "b" and "d", so the row of "b" stays 0. Leaving "b" must not record an
    // edit, since nothing in it was changed.
    ASSERT_TRUE(press("c", dialog));
    EXPECT_EQ(shown(), "c");
    EXPECT_TRUE(session->workspace().editedRecords.empty());

    pick("b");  // the shown index still named "b" before: moving back finds it unchanged
    EXPECT_EQ(shown(), "b");
    EXPECT_TRUE(session->workspace().editedRecords.empty());
}

TEST_F(NewAncillaryFlow, ARefusedNameChangesNothing)
{
    load({"b", "d"});
    // Kept for comparison, as a refusal must leave all three files as they were.
    const std::string definitions = folder.read("data/export_descr_ancillaries.txt");
    NewAncillaryDialogState dialog;
    EXPECT_FALSE(press("b", dialog));
    EXPECT_EQ(window.messages, Names{"An ancillary named \"b\" already exists"});
    EXPECT_EQ(session->workspace().records.count(), 2);
    EXPECT_EQ(session->panel().ancillaries.entries(), (Names{"b", "d"}));
    EXPECT_EQ(folder.read("data/export_descr_ancillary_enums.txt"), "");
    EXPECT_EQ(folder.read("data/text/export_ancillaries.txt"), "\xFF\xFE");
    EXPECT_EQ(folder.read("data/export_descr_ancillaries.txt"), definitions);
}

TEST_F(NewAncillaryFlow, WorksInAnEmptyWorkspace)
{
    open();
    // Loading fails without a definitions file, yet the session must still accept a new record.
    EXPECT_FALSE(session->LoadWorkspace());
    NewAncillaryDialogState dialog;
    // With both options off, Create has no entries to add to the enum and text files.
    dialog.createEnumEntries = false;
    dialog.createDescriptionEntries = false;
    ASSERT_TRUE(press("only", dialog));
    EXPECT_EQ(shown(), "only");
    EXPECT_EQ(session->panel().count, "1 Ancillaries");
    EXPECT_EQ(folder.read("data/export_descr_ancillary_enums.txt"), "");
}

TEST_F(NewAncillaryFlow, TheNextSaveWritesTheNewAncillaryWithItsTrigger)
{
    load({"b"});
    NewAncillaryDialogState dialog;
    ASSERT_TRUE(press("New Anc", dialog));
    ASSERT_TRUE(session->SaveAll());
    // Reading into a new list checks what reached the file, not what the session holds. Comparing
    // whole records covers every field that their equality compares.
    RecordList back;
    readDefinitions(folder.read("data/export_descr_ancillaries.txt"), back);
    ASSERT_EQ(back.count(), 2);
    EXPECT_EQ(back[1], BuildNewAncillary("New_Anc"));
}

}  // namespace
}  // namespace orvale
