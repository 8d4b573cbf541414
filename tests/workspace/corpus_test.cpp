// The workspace on the real game folder of a published mod, when the corpus
// folder is present beside the project. It is copied first: the corpus is
// never written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "session_fixture.h"
#include "support/line_diff.h"
#include "triggers/trigger_editor.h"

namespace orvale::test {
namespace {

namespace fs = std::filesystem;

const std::string kCorpus = std::string(ORVALE_CORPUS_DIR);

class Corpus : public SessionTest, public ::testing::WithParamInterface<const char*> {
protected:
    // A copy of the mod's game folder in the test's folder: the corpus is never written.
    bool copyMod(const std::string& mod)
    {
        if (!fs::exists(mod + "/data/export_descr_ancillaries.txt")) return false;
        // Into the folder named without its final separator: MinGW's copy would copy nothing.
        fs::copy(mod, fs::path(folder.path()).parent_path(), fs::copy_options::recursive);
        // The copy is ours to write, whatever the corpus's own permissions.
        for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
            fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
        return true;
    }
};

// A real mod saved with nothing edited stays byte for byte what it was:
// every comment, every second trigger and every line the reader does not
// know; ticking "Unique" on the ancillary shown first changes one line.
TEST_P(Corpus, SaveKeepsTheFileAndAnEditChangesOneLine)
{
    const std::string mod = kCorpus + "/" + GetParam();
    if (!copyMod(mod)) GTEST_SKIP() << "corpus not present: " << mod;
    const std::string original = folder.read(kDefinitions);

    open();
    ASSERT_TRUE(session->LoadWorkspace());
    const RecordList first = ws().records;
    ASSERT_GT(first.count(), 0);
    const std::string shown = shownName();
    EXPECT_FALSE(session->hasUnsavedEdits());

    window.forget();
    ASSERT_TRUE(session->SaveAll());
    EXPECT_TRUE(window.messages.empty());
    EXPECT_TRUE(folder.read(kDefinitions) == original) << "an unedited save changed the file";
    EXPECT_FALSE(folder.exists("data/export_descr_ancillaries.txt.bak"));
    EXPECT_EQ(shownName(), shown);

    panel().unique = !panel().unique;
    ASSERT_TRUE(session->SaveAll());
    EXPECT_TRUE(window.messages.empty());
    const std::string saved = folder.read(kDefinitions);
    EXPECT_EQ(differingLines(original, saved), 1u);
    EXPECT_TRUE(folder.read("data/export_descr_ancillaries.txt.bak") == original);

    // What was saved reads back whole: every record as before, the shown
    // one with its "Unique" changed.
    const RecordList& again = ws().records;
    ASSERT_EQ(again.count(), first.count());
    for (int i = 0; i < again.count(); ++i) {
        AncillaryRecord expected = first[i];
        if (i == session->findRecord(shown)) expected.unique = expected.unique ? 0 : 1;
        EXPECT_EQ(again[i], expected) << first[i].name.view();
    }
    // The corpus itself is untouched.
    EXPECT_EQ(readBytes(mod + "/data/export_descr_ancillaries.txt"), original);
}

// "Edit Trigger" then OK with nothing changed, on every ancillary in turn,
// then Save: the file stays byte for byte what it was.
TEST_P(Corpus, APlainOkOfEveryTriggerThenSaveKeepsTheFile)
{
    const std::string mod = kCorpus + "/" + GetParam();
    if (!copyMod(mod)) GTEST_SKIP() << "corpus not present: " << mod;
    const std::string original = folder.read(kDefinitions);
    open();
    ASSERT_TRUE(session->LoadWorkspace());
    for (int i = 0; i < panel().ancillaries.count(); ++i) {
        const std::string name = panel().ancillaries.text(i);
        pick(name);
        TriggerEditor editor(ws().workingCopy, ws().eventList, ws().records, window);
        editor.moreTriggers = session->moreTriggersOf(name);
        editor.fileTriggerNames = session->fileTriggerNames();
        editor.initialise();
        ASSERT_TRUE(editor.accept()) << name;
        acceptTriggerEditor(editor, session->workingCopy());
    }
    window.forget();
    ASSERT_TRUE(session->SaveAll());
    EXPECT_TRUE(window.messages.empty());
    EXPECT_TRUE(folder.read(kDefinitions) == original) << "a plain OK of a trigger changed the file";
}

INSTANTIATE_TEST_SUITE_P(Mods, Corpus, ::testing::Values("rop", "rtwbi", "kingdoms"));

}  // namespace
}  // namespace orvale::test
