// The real display-text file of a game, when the corpus folder is present:
// copied into a temporary folder, never written in place.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_folder.h"
#include "texts/description_table.h"
#include "texts/test_helpers.h"

namespace orvale {
namespace {

using test::bytesOf;

std::string corpusFile()
{
    return std::string(ORVALE_CORPUS_DIR) + "/rop/data/text/export_ancillaries.txt";
}

TEST(DescriptionCorpus, RewritingActorMovesExactlyItsThreeEntries)
{
    if (!std::filesystem::exists(corpusFile())) GTEST_SKIP() << "no corpus at " << corpusFile();
    test::TempFolder folder;
    const std::string original = test::readBytes(corpusFile());
    folder.write("data/text/export_ancillaries.txt", original);
    const std::string path = folder.path() + "data\\text\\export_ancillaries.txt";

    DescriptionTable table;
    ASSERT_TRUE(table.Load(path));
    ASSERT_TRUE(table.hadByteOrderMark());
    ASSERT_EQ(table.text().size(), original.size() / 2 - 1);
    const FoundEntry name = table.FindEntry(EntrySlot::Name, "actor", EntryKind::NameEntry);
    const FoundEntry desc = table.FindEntry(EntrySlot::Description, "actor_desc", EntryKind::TextEntry);
    const FoundEntry effects = table.FindEntry(EntrySlot::Effects, "actor_effects_desc", EntryKind::TextEntry);
    ASSERT_TRUE(name.found && desc.found && effects.found);
    EXPECT_EQ(name.keyText, u"{actor}");
    EXPECT_EQ(name.text, u"Actor");
    EXPECT_EQ(effects.text, u"+1 Influence");

    const DescriptionFields fields{name.keyText, u"Player\u2026", desc.keyText, u"A new \u2019line\u2019",
                                   effects.keyText, u"+2 Influence"};
    ASSERT_TRUE(table.Rewrite(path, fields));
    const std::string written = folder.read("data/text/export_ancillaries.txt");

    // Expected: the original bytes with the three spans cut out, then the
    // separator and the new block.
    const std::u16string text = table.text();
    std::string expected = "\xFF\xFE";
    std::size_t kept = 0;
    std::size_t removed = 0;
    for (const auto& [begin, end] : table.removedSpans()) {
        expected += original.substr(2 + 2 * kept, 2 * (begin - kept));
        kept = end;
        ++removed;
        EXPECT_EQ(text[begin], u'{');
        EXPECT_TRUE(end == text.size() || text[end] == u'{');
    }
    EXPECT_EQ(removed, 3u);
    expected += original.substr(2 + 2 * kept);
    expected += bytesOf(u"\r\n\u00AC---------------\r\n\r\n{actor} Player\u2026\r\n\r\n{actor_desc}\r\n"
                        u"A new \u2019line\u2019\r\n\r\n{actor_effects_desc}\r\n+2 Influence\r\n",
                        false);
    EXPECT_EQ(written, expected);

    // Every "…" and "’" outside the three entries is still there.
    DescriptionTable back;
    ASSERT_TRUE(back.Load(path));
    const auto count = [](const std::u16string& s, char16_t c) { return std::count(s.begin(), s.end(), c); };
    EXPECT_EQ(count(text, u'\u2026'), 87);
    EXPECT_EQ(count(text, u'\u2019'), 2);
    EXPECT_EQ(count(back.text(), u'\u2026'), 87 + 1);
    EXPECT_EQ(count(back.text(), u'\u2019'), 2 + 2);
}

}  // namespace
}  // namespace orvale
