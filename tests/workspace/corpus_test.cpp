// The workspace on the real game folder of a published mod, when the corpus
// folder is present beside the project. It is copied first: the corpus is
// never written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "session_fixture.h"

namespace orvale::test {
namespace {

namespace fs = std::filesystem;

const std::string kRop = std::string(ORVALE_CORPUS_DIR) + "/rop";

int withTrigger(const RecordList& records)
{
    return static_cast<int>(
        std::count_if(records.begin(), records.end(), [](const AncillaryRecord& r) { return !r.trigger.name.empty(); }));
}

class Corpus : public SessionTest {};

TEST_F(Corpus, LoadSaveUnchangedAndLoadAgainKeepsEveryRecord)
{
    if (!fs::exists(kRop + "/data/export_descr_ancillaries.txt")) GTEST_SKIP() << "corpus not present: " << kRop;
    // Into the folder named without its final separator: MinGW's copy would copy nothing.
    fs::copy(kRop, fs::path(folder.path()).parent_path(), fs::copy_options::recursive);
    // The copy is ours to write, whatever the corpus's own permissions.
    for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    const std::string original = folder.read(kDefinitions);

    open();
    ASSERT_TRUE(session->LoadWorkspace());
    EXPECT_EQ(std::count(window.messages.begin(), window.messages.end(), "could not find"), 2);
    EXPECT_FALSE(session->lastReadReport().stoppedEarly);
    const RecordList first = ws().records;
    ASSERT_EQ(first.count(), 260);
    EXPECT_EQ(withTrigger(first), 160);
    EXPECT_EQ(panel().count, "260 Ancillaries");
    const std::string shown = shownName();
    const AncillaryRecord normalised = session->CommitRecord();
    EXPECT_FALSE(session->hasUnsavedEdits());

    window.forget();
    ASSERT_TRUE(session->SaveAll());
    EXPECT_EQ(folder.read("data/export_descr_ancillaries.txt.bak"), original);
    EXPECT_EQ(shownName(), shown);

    // What was saved reads back whole: a fresh load of the saved file.
    window.forget();
    ASSERT_TRUE(session->LoadWorkspace());
    EXPECT_EQ(std::count(window.messages.begin(), window.messages.end(), "could not find"), 0);
    const RecordList& again = ws().records;
    ASSERT_EQ(again.count(), 260);
    EXPECT_EQ(withTrigger(again), 160);
    for (int i = 0; i < again.count(); ++i) {
        if (first[i].name == shown)
            EXPECT_EQ(again[i], normalised) << "the shown record, in its committed form";
        else
            EXPECT_EQ(again[i], first[i]) << first[i].name.view();
    }
    for (const AncillaryRecord& r : again) {
        EXPECT_NE(r.trigger.name, "trigger_Navigator2");
        EXPECT_NE(r.trigger.name, "trigger_seamaster2");
    }
    // The corpus itself is untouched.
    EXPECT_EQ(readBytes(kRop + "/data/export_descr_ancillaries.txt"), original);
}

}  // namespace
}  // namespace orvale::test
