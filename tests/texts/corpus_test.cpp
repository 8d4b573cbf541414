// The real display-text files of the corpus mods, when the corpus folder is
// present: copied into a temporary folder, never written in place. For every
// ancillary of a mod, the descriptions dialog opened and saved with nothing
// typed leaves the file byte for byte; one character typed into one text
// changes only that text's line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/definitions_reader.h"
#include "support/temp_folder.h"
#include "texts/description_table.h"
#include "texts/descriptions_dialog_state.h"
#include "texts/test_helpers.h"

namespace orvale {
namespace {

constexpr std::string_view kTexts = "data/text/export_ancillaries.txt";

std::string modFolder(const std::string& mod) { return std::string(ORVALE_CORPUS_DIR) + "/" + mod + "/"; }

// The lines of a text, split at CR LF, LF or CR (the line ends dropped).
std::vector<std::u16string> linesOf(std::u16string_view text)
{
    // The list starts with one empty line, so a text that ends in a line end yields a last empty
    // line: "a\r\nb\r\n" gives "a", "b" and "".
    std::vector<std::u16string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            lines.emplace_back();
        } else {
            lines.back().push_back(text[i]);
        }
    }
    return lines;
}

class DescriptionCorpus : public testing::TestWithParam<std::string> {
protected:
    // A skip or a failed ASSERT here keeps the test body from running. The count check stops the
    // tests from passing on a file that yielded hardly any records.
    void SetUp() override
    {
        const std::string mod = modFolder(GetParam());
        if (!std::filesystem::exists(mod + std::string(kTexts))) GTEST_SKIP() << "no corpus at " << mod;
        original = test::readBytes(mod + std::string(kTexts));
        folder.write(kTexts, original);
        (void)readDefinitions(test::readBytes(mod + "data/export_descr_ancillaries.txt"), records);
        ASSERT_GT(records.count(), 100);
    }

    test::TempFolder folder;
    std::string original;
    RecordList records;
};

// All ancillaries go through the same copy on disk without it being restored, so a change made by
// one of the saves is still there for the comparison after the loop. The window is new for each
// ancillary, which ties a message to the record named in the trace.
TEST_P(DescriptionCorpus, EditThenSaveWithNothingTypedLeavesTheFileByteForByte)
{
    int found = 0;
    for (int i = 0; i < records.count(); ++i) {
        const AncillaryRecord& r = records[i];
        SCOPED_TRACE(r.name.str());
        test::RecordingWindow window;
        DescriptionsDialogState dialog(folder.path(), r.name.view(), r.description.view(),
                                       r.effectsDescription.view());
        ASSERT_TRUE(dialog.Open(window));
        found += dialog.table().position(EntrySlot::Description).has_value();
        ASSERT_TRUE(dialog.Save(window));
        EXPECT_TRUE(window.messages.empty());
    }
    // Without this the test could pass while finding no entries, since saving untouched fields
    // would then prove little.
    EXPECT_GT(found, records.count() / 2);
    EXPECT_TRUE(folder.read(kTexts) == original) << "the file changed";
    EXPECT_FALSE(folder.exists(std::string(kTexts) + ".bak")) << "nothing was written";
}

// Works in memory on one table. FindEntry points the three slots at the next record each time, and
// every result is measured against `original`, so RewriteToBytes must leave the loaded text as it
// was.
TEST_P(DescriptionCorpus, OneCharacterTypedChangesOnlyThatTextsLine)
{
    DescriptionTable table;
    table.LoadFromBytes(original);
    const std::vector<std::u16string> before = linesOf(table.text());
    int edited = 0;
    for (int i = 0; i < records.count(); ++i) {
        const AncillaryRecord& r = records[i];
        SCOPED_TRACE(r.name.str());
        const FoundEntry n = table.FindEntry(EntrySlot::Name, r.name.view(), EntryKind::NameEntry);
        const FoundEntry d = table.FindEntry(EntrySlot::Description, r.description.view(), EntryKind::TextEntry);
        const FoundEntry e =
            table.FindEntry(EntrySlot::Effects, r.effectsDescription.view(), EntryKind::TextEntry);
        // An ancillary missing one of its entries would have it appended.
        if (!n.found || !d.found || !e.found) continue;
        DescriptionFields fields{n.keyText, *n.text, d.keyText, *d.text, e.keyText, *e.text};
        fields.descriptionText += u"x";
        const std::optional<std::string> out = table.RewriteToBytes(fields);
        ASSERT_TRUE(out.has_value());
        // One typed character is one UTF-16 code unit, hence two bytes. This also requires the
        // file to be UTF-16 with its mark already, as a converted 8-bit file would grow far more.
        ASSERT_EQ(out->size(), original.size() + 2);
        const std::vector<std::u16string> after = linesOf(test::unitsOf(*out));
        ASSERT_EQ(after.size(), before.size());
        std::vector<std::size_t> changed;
        for (std::size_t k = 0; k < before.size(); ++k)
            if (after[k] != before[k]) changed.push_back(k);
        ASSERT_EQ(changed.size(), 1u);
        EXPECT_EQ(after[changed[0]], before[changed[0]] + u"x");
        // Together with the check above, this shows that the description fills its line alone,
        // with no key before it.
        EXPECT_EQ(after[changed[0]], fields.descriptionText);
        ++edited;
    }
    EXPECT_GT(edited, records.count() / 2);
}

TEST_P(DescriptionCorpus, ASaveOfOneTypedCharacterOnDiskKeepsTheOldFileAsBak)
{
    // Stays -1 when no record has all three entries. A record lacking one would have it appended
    // on saving, and the size and offset checks below would no longer hold.
    int at = -1;
    for (int i = 0; i < records.count() && at < 0; ++i) {
        DescriptionTable probe;
        probe.LoadFromBytes(original);
        if (probe.FindEntry(EntrySlot::Description, records[i].description.view(), EntryKind::TextEntry).found &&
            probe.FindEntry(EntrySlot::Name, records[i].name.view(), EntryKind::NameEntry).found &&
            probe.FindEntry(EntrySlot::Effects, records[i].effectsDescription.view(), EntryKind::TextEntry).found)
            at = i;
    }
    ASSERT_GE(at, 0);
    const AncillaryRecord& r = records[at];
    test::RecordingWindow window;
    DescriptionsDialogState dialog(folder.path(), r.name.view(), r.description.view(), r.effectsDescription.view());
    ASSERT_TRUE(dialog.Open(window));
    dialog.fields().effectsText += u"!";
    ASSERT_TRUE(dialog.Save(window));
    EXPECT_TRUE(folder.read(std::string(kTexts) + ".bak") == original);
    const std::string written = folder.read(kTexts);
    EXPECT_EQ(written.size(), original.size() + 2);
    // `end` counts code units in the text as loaded, and the mark adds two bytes in front. If the
    // old text ends at unit 10, the "!" sits at bytes 22 and 23 of the new file, and the rest of
    // the original from byte 22 on follows at byte 24.
    const std::size_t end = dialog.table().textSpan(EntrySlot::Effects)->second;
    EXPECT_TRUE(written.compare(0, 2 + 2 * end, original, 0, 2 + 2 * end) == 0);
    EXPECT_TRUE(written.compare(2 + 2 * end, 2, std::string("!\0", 2)) == 0);
    EXPECT_TRUE(written.compare(4 + 2 * end, std::string::npos, original, 2 + 2 * end) == 0);
}

// The mod's name becomes the suffix of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Mods, DescriptionCorpus, testing::Values("rop", "rtwbi"),
                         [](const testing::TestParamInfo<std::string>& mod) { return mod.param; });

}  // namespace
}  // namespace orvale
