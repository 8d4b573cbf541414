#include "texts/description_table.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "support/temp_folder.h"
#include "texts/test_helpers.h"

namespace orvale {
namespace {

using test::bytesOf;
using test::TempFolder;
using test::units;
using namespace std::string_literals;

const std::u16string kSeparator = u"\r\n\u00AC---------------\r\n\r\n";

DescriptionFields fieldsOf(std::u16string nameKey, std::u16string nameText, std::u16string descriptionKey,
                           std::u16string descriptionText, std::u16string effectsKey, std::u16string effectsText)
{
    return {std::move(nameKey),         std::move(nameText),   std::move(descriptionKey),
            std::move(descriptionText), std::move(effectsKey), std::move(effectsText)};
}

std::u16string block(const DescriptionFields& f)
{
    return f.nameKey + u" " + f.nameText + u"\r\n\r\n" + f.descriptionKey + u"\r\n" + f.descriptionText +
           u"\r\n\r\n" + f.effectsKey + u"\r\n" + f.effectsText + u"\r\n";
}

// Loads `text`, finds the three entries of ancillary X and rewrites them.
std::string rewriteX(std::u16string_view text, const DescriptionFields& fields)
{
    DescriptionTable table;
    table.LoadFromBytes(bytesOf(text, true));
    table.FindEntry(EntrySlot::Name, "X", EntryKind::NameEntry);
    table.FindEntry(EntrySlot::Description, "X_desc", EntryKind::TextEntry);
    table.FindEntry(EntrySlot::Effects, "X_effects_desc", EntryKind::TextEntry);
    return table.RewriteToBytes(fields);
}

const DescriptionFields kNewX =
    fieldsOf(u"{X}", u"New name", u"{X_desc}", u"New text", u"{X_effects_desc}", u"Fx");

TEST(DescriptionTable, SeparatorIsALineEndNotSignFifteenDashesAndABlankLine)
{
    EXPECT_EQ(DescriptionTable::separator(), kSeparator);
    EXPECT_EQ(kSeparator.size(), 2u + 1u + 15u + 4u);
}

TEST(DescriptionTable, WorkedExampleIsWrittenByteForByte)
{
    TempFolder folder;
    folder.write("data/text/export_ancillaries.txt",
                 bytesOf(u"{X} Old name\r\n\r\n{X_desc}\r\nOld text\r\n\r\n{Y} Other\r\n", true));
    const std::string path = folder.path() + "data\\text\\export_ancillaries.txt";

    DescriptionTable table;
    ASSERT_TRUE(table.Load(path));
    const FoundEntry name = table.FindEntry(EntrySlot::Name, "X", EntryKind::NameEntry);
    const FoundEntry description = table.FindEntry(EntrySlot::Description, "X_desc", EntryKind::TextEntry);
    const FoundEntry effects = table.FindEntry(EntrySlot::Effects, "X_effects_desc", EntryKind::TextEntry);
    EXPECT_TRUE(name.found);
    EXPECT_EQ(name.keyText, u"{X}");
    EXPECT_EQ(name.text, u"Old name");
    EXPECT_TRUE(description.found);
    EXPECT_EQ(description.text, u"Old text");
    EXPECT_FALSE(effects.found);
    EXPECT_EQ(effects.keyText, u"{X_effects_desc}");
    EXPECT_FALSE(effects.text.has_value());

    ASSERT_TRUE(table.Rewrite(path, kNewX));

    std::string expected = "\xFF\xFE";
    for (const char c : std::string_view("{Y} Other\r\n\r\n")) expected += {c, '\0'};
    expected += std::string("\xAC\0", 2);
    for (int i = 0; i < 15; ++i) expected += std::string("-\0", 2);
    for (const char c : std::string_view("\r\n\r\n{X} New name\r\n\r\n{X_desc}\r\nNew text\r\n\r\n"
                                         "{X_effects_desc}\r\nFx\r\n"))
        expected += {c, '\0'};
    EXPECT_EQ(folder.read("data/text/export_ancillaries.txt"), expected);
    EXPECT_EQ(expected.substr(2, 2), std::string("{\0", 2));
}

struct LoadCase {
    const char* what;
    std::string bytes;
    std::u16string text;
    bool bom;
};

class DescriptionTableLoad : public testing::TestWithParam<LoadCase> {};

TEST_P(DescriptionTableLoad, DecodesTheBytes)
{
    DescriptionTable table;
    table.LoadFromBytes(GetParam().bytes);
    EXPECT_EQ(table.text(), GetParam().text);
    EXPECT_EQ(table.hadByteOrderMark(), GetParam().bom);
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, DescriptionTableLoad,
    testing::Values(
        LoadCase{"empty file", "", u"", false},
        LoadCase{"only the byte-order mark", "\xFF\xFE", u"", true},
        LoadCase{"UTF-16", bytesOf(u"{a} b\r\n", true), u"{a} b\r\n", true},
        LoadCase{"odd size drops the last byte", bytesOf(u"{a} b", true) + "Z", u"{a} b", true},
        LoadCase{"one byte after the mark", "\xFF\xFE\x41", u"", true},
        LoadCase{"no mark: bytes by value", "{a} caf\xE9\r\n", u"{a} caf\u00E9\r\n", false},
        LoadCase{"a single byte", "A", u"A", false},
        LoadCase{"big-endian mark is 8-bit text", "\xFE\xFF\x00\x41"s, u"\u00FE\u00FF\u0000A"s, false},
        LoadCase{"beyond U+00FF and surrogate pairs", bytesOf(u"x\u2026\u2019\U0001F600\xD800y", true),
                 u"x\u2026\u2019\U0001F600\xD800y", true},
        LoadCase{"a NUL does not end the text", bytesOf(std::u16string(u"a\0b", 3), true),
                 std::u16string(u"a\0b", 3), true}),
    test::CaseName{});

TEST(DescriptionTable, MissingFileDoesNotLoad)
{
    TempFolder folder;
    DescriptionTable table;
    EXPECT_FALSE(table.Load(folder.path() + "data\\text\\export_ancillaries.txt"));
    EXPECT_TRUE(table.text().empty());
}

TEST(DescriptionTable, FileWithoutMarkIsReadByteForByteAndWrittenAsUtf16)
{
    TempFolder folder;
    folder.write("t.txt", "{Y} Caf\xE9\r\n{X} Old\r\n");
    DescriptionTable table;
    ASSERT_TRUE(table.Load(folder.path() + "t.txt"));
    EXPECT_EQ(table.FindEntry(EntrySlot::Name, "X", EntryKind::NameEntry).text, u"Old");
    ASSERT_TRUE(table.Rewrite(folder.path() + "t.txt", kNewX));
    EXPECT_EQ(folder.read("t.txt"), bytesOf(u"{Y} Caf\u00E9\r\n" + kSeparator + block(kNewX), true));
}

struct FindCase {
    const char* what;
    std::u16string text;
    std::string keyName;
    EntryKind kind;
    bool found;
    std::u16string keyText;
    std::u16string entryText;
    std::size_t position;
};

class DescriptionTableFind : public testing::TestWithParam<FindCase> {};

TEST_P(DescriptionTableFind, ReadsTheEntry)
{
    const FindCase& c = GetParam();
    DescriptionTable table;
    table.LoadFromBytes(bytesOf(c.text, true));
    const FoundEntry e = table.FindEntry(EntrySlot::Description, c.keyName, c.kind);
    EXPECT_EQ(e.found, c.found);
    EXPECT_EQ(e.keyText, c.keyText);
    if (c.found) {
        EXPECT_EQ(e.text, c.entryText);
        EXPECT_EQ(table.position(EntrySlot::Description), c.position);
    } else {
        EXPECT_FALSE(e.text.has_value());
        EXPECT_FALSE(table.position(EntrySlot::Description).has_value());
    }
}

constexpr auto Name = EntryKind::NameEntry;
constexpr auto Text = EntryKind::TextEntry;

INSTANTIATE_TEST_SUITE_P(
    Entries, DescriptionTableFind,
    testing::Values(
        FindCase{"name on the key's line", u"{a} A name\r\n", "a", Name, true, u"{a}", u"A name", 0},
        FindCase{"name after a tab", u"{a}\tA name\r\n", "a", Name, true, u"{a}", u"A name", 0},
        FindCase{"name on the next line", u"{a}\r\nA name\r\n", "a", Name, true, u"{a}", u"A name", 0},
        FindCase{"name key glued to its text", u"{a}Word rest\r\n", "a", Name, true, u"{a}Word", u"rest", 0},
        FindCase{"name key at the very end", u"x {a}", "a", Name, true, u"{a}", u"", 2},
        FindCase{"text on the next line", u"{a_desc}\r\nSome text\r\n", "a_desc", Text, true, u"{a_desc}",
                 u"Some text", 0},
        FindCase{"text after blank lines and indent", u"{a_desc}\r\n\r\n\n  \tSome text\n", "a_desc", Text, true,
                 u"{a_desc}", u"Some text", 0},
        FindCase{"text keeps its trailing blanks", u"{a_desc}\nSome text \t\r\n", "a_desc", Text, true,
                 u"{a_desc}", u"Some text \t", 0},
        FindCase{"text to the end of the file", u"{a_desc}\rlast", "a_desc", Text, true, u"{a_desc}", u"last", 0},
        FindCase{"text written on the key's line", u"{a_desc} same line\r\n", "a_desc", Text, true,
                 u"{a_desc}", u"same line", 0},
        FindCase{"first of two occurrences", u"{b} B\r\n{a} First\r\n{a} Second\r\n", "a", Name, true, u"{a}",
                 u"First", 7},
        FindCase{"key inside another entry's text", u"{b}\r\nsee {a} here\r\n", "a", Name, true, u"{a}",
                 u"here", 9},
        FindCase{"braces are part of the key", u"{XAbc} no\r\n{Abc_desc}\r\nno\r\nAbc\r\n", "Abc", Name, false,
                 u"{Abc}", u"", 0},
        FindCase{"letter case matters", u"{ABC} no\r\n", "abc", Name, false, u"{abc}", u"", 0},
        FindCase{"key of 8-bit characters by value", u"{caf\u00E9} Yes\r\n", "caf\xE9", Name, true,
                 u"{caf\u00E9}", u"Yes", 0},
        FindCase{"texts beyond U+00FF kept", u"{a_desc}\r\nWait\u2026 it\u2019s \U0001F600\r\n", "a_desc", Text,
                 true, u"{a_desc}", u"Wait\u2026 it\u2019s \U0001F600", 0},
        FindCase{"empty file", u"", "a", Name, false, u"{a}", u"", 0},
        FindCase{"closing brace inside the key name", u"{a} no\r\n{a}b} yes\r\n", "a}b", Name, true, u"{a}b}",
                 u"yes", 8},
        FindCase{"opening brace inside the key name", u"{a{b} yes\r\n", "a{b", Name, true, u"{a{b}", u"yes", 0},
        FindCase{"long key differing after eight units", u"{abcdefghij_x}\r\nno\r\n{abcdefghij_y}\r\nyes\r\n",
                 "abcdefghij_y", Text, true, u"{abcdefghij_y}", u"yes", 20},
        FindCase{"short key at the very end", u"x{ab}", "ab", Name, true, u"{ab}", u"", 1},
        FindCase{"brace bytes inside other code units", u"\u017B\u7B00{\u7B00{a} yes", "a", Name, true, u"{a}",
                 u"yes", 4}),
    test::CaseName{});

struct SpanCase {
    const char* what;
    std::u16string before;
    std::u16string kept;  // what stays in front of the separator
};

class DescriptionTableSpans : public testing::TestWithParam<SpanCase> {};

TEST_P(DescriptionTableSpans, RemovesExactlyTheSpans)
{
    const SpanCase& c = GetParam();
    EXPECT_EQ(rewriteX(c.before, kNewX), bytesOf(c.kept + kSeparator + block(kNewX), true));
}

INSTANTIATE_TEST_SUITE_P(
    Rewrite, DescriptionTableSpans,
    testing::Values(
        SpanCase{"last entry runs to the end", u"{Y} y\r\n{X} x\r\n\r\nloose line\r\n\r\n", u"{Y} y\r\n"},
        SpanCase{"brace inside a text ends the span",
                 u"{X_desc}\r\nsome {odd} text\r\n{Y} y\r\n", u"{odd} text\r\n{Y} y\r\n"},
        SpanCase{"entry at the start", u"{X} x\r\n{Y} y\r\n", u"{Y} y\r\n"},
        SpanCase{"second occurrence stays", u"{X} first\r\n{Y} y\r\n{X} second\r\n",
                 u"{Y} y\r\n{X} second\r\n"},
        SpanCase{"all three, in any order",
                 u"head\r\n{X_effects_desc}\r\nE\r\n{Y} y\r\n{X_desc}\r\nD\r\n{Z} z\r\n{X} N\r\n",
                 u"head\r\n{Y} y\r\n{Z} z\r\n"},
        SpanCase{"no key found removes nothing", u"\u00AC comment\r\n{Y} y\r\n", u"\u00AC comment\r\n{Y} y\r\n"},
        SpanCase{"other code units pass through", u"\u2026\U0001F600\xDC00{X} x\r\n{Y}\u2019\0\r\n"s,
                 u"\u2026\U0001F600\xDC00{Y}\u2019\0\r\n"s},
        SpanCase{"empty file", u"", u""}),
    test::CaseName{});

TEST(DescriptionTable, TwoSlotsWithTheSameKeyRemoveOneSpan)
{
    DescriptionTable table;
    table.LoadFromBytes(bytesOf(u"{a} A\r\n{b}\r\nB\r\n{c} C\r\n", true));
    table.FindEntry(EntrySlot::Name, "b", EntryKind::NameEntry);
    table.FindEntry(EntrySlot::Description, "b", EntryKind::TextEntry);
    table.FindEntry(EntrySlot::Effects, "zzz", EntryKind::TextEntry);
    ASSERT_EQ(table.removedSpans().size(), 1u);
    const DescriptionFields f = fieldsOf(u"{b}", u"n", u"{b}", u"d", u"{zzz}", u"e");
    EXPECT_EQ(table.RewriteToBytes(f), bytesOf(u"{a} A\r\n{c} C\r\n" + kSeparator + block(f), true));
}

TEST(DescriptionTable, RewritingTwiceKeepsTheFirstSeparatorInPlace)
{
    const std::u16string original = u"{X} x\r\n\r\n{X_desc}\r\nd\r\n\r\n{X_effects_desc}\r\ne\r\n";
    const std::string once = rewriteX(original, kNewX);
    ASSERT_EQ(once, bytesOf(kSeparator + block(kNewX), true));
    DescriptionTable table;
    table.LoadFromBytes(once);
    table.FindEntry(EntrySlot::Name, "X", EntryKind::NameEntry);
    table.FindEntry(EntrySlot::Description, "X_desc", EntryKind::TextEntry);
    table.FindEntry(EntrySlot::Effects, "X_effects_desc", EntryKind::TextEntry);
    EXPECT_EQ(table.RewriteToBytes(kNewX), bytesOf(kSeparator + kSeparator + block(kNewX), true));
}

TEST(DescriptionTable, CharactersBeyondLatin1SurviveARewriteAndCanBeWrittenBack)
{
    const std::u16string text = u"{Y}\r\n\u201CQuote\u201D\u2026 \U0001F600\r\n{X_desc}\r\nWait\u2026\r\n";
    DescriptionTable table;
    table.LoadFromBytes(bytesOf(text, true));
    const FoundEntry d = table.FindEntry(EntrySlot::Description, "X_desc", EntryKind::TextEntry);
    ASSERT_EQ(d.text, u"Wait\u2026");
    const DescriptionFields f = fieldsOf(u"{X}", u"", d.keyText, *d.text, u"{X_effects_desc}", u"\u2019");
    EXPECT_EQ(table.RewriteToBytes(f),
              bytesOf(u"{Y}\r\n\u201CQuote\u201D\u2026 \U0001F600\r\n" + kSeparator + block(f), true));
}

TEST(DescriptionTable, WriteWideTextWritesCodeUnitsLittleEndian)
{
    std::string out;
    WriteWideText(out, std::string_view("A\xE9\r\n"));
    EXPECT_EQ(out, std::string("A\0\xE9\0\r\0\n\0", 8));
    out.clear();
    WriteWideText(out, std::u16string_view(u"\u2026\U0001F600"));
    EXPECT_EQ(out, std::string("\x26\x20\x3D\xD8\x00\xDE", 6));
}

struct Fault {
    const char* what;
    platform::FaultPlan plan;
};

const Fault kFaults[] = {
    {"failWrite", {.failWrite = 1}},
    {"failClose", {.failClose = true}},
    {"failReplace", {.failReplace = true}},
    {"failOpen", {.failOpen = true}},
};

TEST(DescriptionTable, FailedRewriteLeavesTheFileAsItWas)
{
    for (const Fault& fault : kFaults) {
        SCOPED_TRACE(fault.what);
        TempFolder folder;
        const std::string before = bytesOf(u"{X} x\r\n{Y} y\r\n", true);
        folder.write("data/text/export_ancillaries.txt", before);
        const std::string path = folder.path() + "data\\text\\export_ancillaries.txt";
        DescriptionTable table;
        ASSERT_TRUE(table.Load(path));
        table.FindEntry(EntrySlot::Name, "X", EntryKind::NameEntry);
        platform::setFaultPlan(fault.plan);
        const bool written = table.Rewrite(path, kNewX);
        platform::clearFaultPlan();
        EXPECT_FALSE(written);
        EXPECT_EQ(folder.read("data/text/export_ancillaries.txt"), before);
        int files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.file("data/text")))
            ++files;
        EXPECT_EQ(files, 1) << "no file is left beside it";
    }
}

TEST(DescriptionTable, RewriteIntoAMissingFolderFails)
{
    TempFolder folder;
    DescriptionTable table;
    EXPECT_FALSE(table.Rewrite(folder.path() + "nowhere\\export_ancillaries.txt", kNewX));
}

}  // namespace
}  // namespace orvale
