/*
 * Checks how a table of display texts is decoded, searched, edited and written back. Most tests
 * follow one path: bytes are loaded, FindEntry ties each of three slots to a key, the found texts
 * are copied into fields, some fields are changed, and a rewrite turns the fields into new bytes.
 * The lookups have to come before the rewrite, because the table remembers per slot where the
 * entry was found or that it is missing. Tables of cases cover decoding, lookup and editing in
 * memory, while the tests on disk cover the backup copy, failed writes and saves that have nothing
 * to write.
 */
#include "texts/description_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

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

// The arguments follow the member order of DescriptionFields, a key and then its text for each
// slot. All six are strings, so a swapped pair would still compile.
DescriptionFields fieldsOf(std::u16string nameKey, std::u16string nameText, std::u16string descriptionKey,
                           std::u16string descriptionText, std::u16string effectsKey, std::u16string effectsText)
{
    return {std::move(nameKey),         std::move(nameText),   std::move(descriptionKey),
            std::move(descriptionText), std::move(effectsKey), std::move(effectsText)};
}

// The three entries of ancillary X found in `table`, as fields holding the
// texts found.
DescriptionFields findX(DescriptionTable& table)
{
    DescriptionFields f;
    // These calls do more than read: each one also sets its slot in `table`, which a later rewrite
    // of the same table depends on. That is why some tests call findX and drop the result.
    const FoundEntry n = table.FindEntry(EntrySlot::Name, "X", EntryKind::NameEntry);
    const FoundEntry d = table.FindEntry(EntrySlot::Description, "X_desc", EntryKind::TextEntry);
    const FoundEntry e = table.FindEntry(EntrySlot::Effects, "X_effects_desc", EntryKind::TextEntry);
    // A missing entry and an entry with an empty text both end up as an empty string in the
    // fields. Only the table still knows which of the two it was.
    return fieldsOf(n.keyText, n.text.value_or(u""), d.keyText, d.text.value_or(u""), e.keyText,
                    e.text.value_or(u""));
}

// The keys carry their braces, just as FindEntry returns them. All three texts are non-empty, so a
// rewrite with these fields has something to write even when X is wholly absent.
const DescriptionFields kNewX =
    fieldsOf(u"{X}", u"New name", u"{X_desc}", u"New text", u"{X_effects_desc}", u"Fx");

TEST(DescriptionTable, SeparatorIsALineEndNotSignFifteenDashesAndABlankLine)
{
    EXPECT_EQ(DescriptionTable::separator(), kSeparator);
    // That is 22 code units: the line end before the sign, the sign, the dashes, and two line ends
    // that close the line and leave a blank one.
    EXPECT_EQ(kSeparator.size(), 2u + 1u + 15u + 4u);
}

TEST(DescriptionTable, WorkedExampleIsEditedInPlaceWithTheMissingEntryAppended)
{
    TempFolder folder;
    folder.write("data/text/export_ancillaries.txt",
                 bytesOf(u"{X} Old name\r\n\r\n{X_desc}\r\nOld text\r\n\r\n{Y} Other\r\n", true));
    // The backslashes stay in the path on every platform, while the folder helper above wrote the
    // file under native separators. Load and Rewrite therefore have to accept this form
    // everywhere.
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

    // The expected file is put together byte by byte without bytesOf, so an error in that helper
    // cannot cancel out an error in the table. The explicit lengths are needed because each code
    // unit here ends in a zero byte, where a plain C string would stop. The loaded text already
    // ends in a line end and the separator starts with another, which gives the blank line before
    // the sign.
    std::string expected = "\xFF\xFE";
    for (const char c : std::string_view("{X} New name\r\n\r\n{X_desc}\r\nNew text\r\n\r\n{Y} Other\r\n\r\n"))
        expected += {c, '\0'};
    expected += std::string("\xAC\0", 2);
    for (int i = 0; i < 15; ++i) expected += std::string("-\0", 2);
    for (const char c : std::string_view("\r\n\r\n{X_effects_desc}\r\nFx\r\n")) expected += {c, '\0'};
    EXPECT_EQ(folder.read("data/text/export_ancillaries.txt"), expected);
    EXPECT_EQ(folder.read("data/text/export_ancillaries.txt.bak"),
              bytesOf(u"{X} Old name\r\n\r\n{X_desc}\r\nOld text\r\n\r\n{Y} Other\r\n", true))
        << "the file as it was is kept beside it";
}

// `bytes` is the raw file and `text` the code units expected from it. `bom` tells whether the FF
// FE mark was seen, which an empty `text` alone does not reveal.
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

// With the mark, bytes are taken in pairs and a leftover byte is dropped: FF FE 41 leaves no whole
// unit and so an empty text. Without it every byte becomes one unit of the same value, so E9
// becomes U+00E9 and the four bytes FE FF 00 41 become four units. Surrogates pass through
// unchecked, even a lone one. Cases that contain a NUL use the `s` suffix or an explicit length,
// since an ordinary literal would be cut off there.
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

// Changing the name is what makes this a write, and a write also appends the two missing entries
// although their texts are empty. Each then has its key line followed by an empty text line. The
// byte E9 comes out as the unit U+00E9, and the new file starts with the mark that the old one
// lacked.
TEST(DescriptionTable, FileWithoutMarkIsReadByteForByteAndWrittenAsUtf16)
{
    TempFolder folder;
    folder.write("t.txt", "{Y} Caf\xE9\r\n{X} Old\r\n");
    DescriptionTable table;
    ASSERT_TRUE(table.Load(folder.path() + "t.txt"));
    DescriptionFields f = findX(table);
    EXPECT_EQ(f.nameText, u"Old");
    f.nameText = u"New\u2026";
    ASSERT_TRUE(table.Rewrite(folder.path() + "t.txt", f));
    EXPECT_EQ(folder.read("t.txt"), bytesOf(u"{Y} Caf\u00E9\r\n{X} New\u2026\r\n" + kSeparator +
                                                u"{X_desc}\r\n\r\n\r\n{X_effects_desc}\r\n\r\n",
                                            true));
}

// `keyText` is expected for a missing entry too: the key name inside braces. `entryText` and
// `position` count only when `found` is true; the position is that of the opening brace, in code
// units from the start of the text and without the mark.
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
    // Both kinds of entry are looked up through the same slot. The kind is what tells FindEntry
    // how to treat the key, and the slot is where the result is remembered for position().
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

// Positions can be recounted from the rows: "{b} B\r\n" is seven units, so the {a} after it is at
// 7, and the comment line with "old {a} gone" is sixteen units, so the real key is at 16. A not
// sign makes a comment only at the start of a line; after other characters it is plain text. A key
// glued to a word takes that word along, so "{a}Word rest" has the key "{a}Word" and the text
// "rest".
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
        FindCase{"a key on a comment line is not the entry", u"\u00AC old {a} gone\r\n{a} A\r\n", "a", Name, true,
                 u"{a}", u"A", 16},
        FindCase{"a key after a comment mark inside a line is", u"x \u00AC {a} A\r\n", "a", Name, true, u"{a}", u"A",
                 4},
        FindCase{"a key only on a comment line is missing", u"\u00AC{a} A\r\n", "a", Name, false, u"{a}", u"", 0},
        FindCase{"a comment line before the text is passed over", u"{a_desc}\r\n\u00AC note\r\nText\r\n", "a_desc",
                 Text, true, u"{a_desc}", u"Text", 0},
        FindCase{"a comment mark inside a line is text", u"{a_desc}\r\n x \u00AC y\r\n", "a_desc", Text, true,
                 u"{a_desc}", u"x \u00AC y", 0},
        FindCase{"a text ends where the next entry begins", u"{a} A {b} B\r\n", "a", Name, true, u"{a}", u"A ", 0},
        FindCase{"no text before the next key", u"{a_desc}\r\n\r\n\u00AC---\r\n{b} B\r\n", "a_desc", Text, true,
                 u"{a_desc}", u"", 0},
        FindCase{"a \\n notation is part of the text", u"{a_desc}\r\nOne\\ntwo\r\n", "a_desc", Text, true,
                 u"{a_desc}", u"One\\ntwo", 0},
        FindCase{"brace bytes inside other code units", u"\u017B\u7B00{\u7B00{a} yes", "a", Name, true, u"{a}",
                 u"yes", 4}),
    test::CaseName{});

// An edit of ancillary X's texts: each is nothing when left as found.
struct EditCase {
    const char* what;
    std::u16string before;
    // An empty optional keeps the text as found, while an optional holding an empty string clears
    // it. The difference matters because clearing counts as a change and must be written.
    std::optional<std::u16string> name;
    std::optional<std::u16string> description;
    std::optional<std::u16string> effects;
    std::u16string after;  // the whole text as written
};

class DescriptionTableEdit : public testing::TestWithParam<EditCase> {};

TEST_P(DescriptionTableEdit, ChangesOnlyTheEditedTextsAndAppendsTheMissingEntries)
{
    const EditCase& c = GetParam();
    DescriptionTable table;
    table.LoadFromBytes(bytesOf(c.before, true));
    // Starting from the texts found means that a field a case does not set compares equal to the
    // table's own text and so is not taken for an edit.
    DescriptionFields f = findX(table);
    if (c.name) f.nameText = *c.name;
    if (c.description) f.descriptionText = *c.description;
    if (c.effects) f.effectsText = *c.effects;
    const std::optional<std::string> out = table.RewriteToBytes(f);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(test::unitsOf(*out), c.after);

    // Read back, every entry holds the text it was given.
    DescriptionTable back;
    // A fresh table reads the result, so the check relies on the written bytes and not on anything
    // the first table remembers. No rewrite being due afterwards shows that the written form is
    // stable and that saving again does not keep adding to it.
    back.LoadFromBytes(*out);
    const DescriptionFields again = findX(back);
    EXPECT_EQ(again.nameText, f.nameText);
    EXPECT_EQ(again.descriptionText, f.descriptionText);
    EXPECT_EQ(again.effectsText, f.effectsText);
    EXPECT_EQ(back.RewriteToBytes(again), std::nullopt) << "a second save has nothing to write";
}

// The rows fix where a new text goes when the key had none. A name stays on the key's line: "{X}"
// gains a space and becomes "{X} N", but "{X}\t" already has a blank and becomes "{X}\tN". Other
// texts get a line of their own, using the line end that follows the key, so "{X_effects_desc}\n"
// is continued with "E\n" even in a file that otherwise has CR LF. When the key ends the file, CR
// LF is used. Missing entries follow in slot order after a single separator.
INSTANTIATE_TEST_SUITE_P(
    Edits, DescriptionTableEdit,
    testing::Values(
        EditCase{"the text alone changes: tab after the key, LF line ends",
                 u"{X}\tOld\n\n{X_desc}\nD\n\n{X_effects_desc}\nE\n", u"New", std::nullopt, std::nullopt,
                 u"{X}\tNew\n\n{X_desc}\nD\n\n{X_effects_desc}\nE\n"},
        EditCase{"comment lines after an entry stay where they are",
                 u"{X} x\r\n\u00AC note\r\n{X_desc}\r\nD\r\n\u00AC---------------\r\n\u00AC more\r\n\r\n"
                 u"{Y} y\r\n{X_effects_desc}\r\nE\r\n",
                 std::nullopt, u"New D", std::nullopt,
                 u"{X} x\r\n\u00AC note\r\n{X_desc}\r\nNew D\r\n\u00AC---------------\r\n\u00AC more\r\n\r\n"
                 u"{Y} y\r\n{X_effects_desc}\r\nE\r\n"},
        EditCase{"the effects section stays where it is",
                 u"{X} x\r\n\r\n{X_desc}\r\nd\r\n\r\n{Y} y\r\n\r\n\u00AC*** effects\r\n\r\n{X_effects_desc}\r\n"
                 u"old fx\r\n\r\n\r\n{Y_effects_desc}\r\nf\r\n",
                 std::nullopt, std::nullopt, u"+2 Influence",
                 u"{X} x\r\n\r\n{X_desc}\r\nd\r\n\r\n{Y} y\r\n\r\n\u00AC*** effects\r\n\r\n{X_effects_desc}\r\n"
                 u"+2 Influence\r\n\r\n\r\n{Y_effects_desc}\r\nf\r\n"},
        EditCase{"a comment between a key and its text is passed over",
                 u"{X} x\r\n{X_desc}\r\n\u00AC note\r\nD\r\n{X_effects_desc}\r\nE", std::nullopt, u"New",
                 std::nullopt, u"{X} x\r\n{X_desc}\r\n\u00AC note\r\nNew\r\n{X_effects_desc}\r\nE"},
        EditCase{"texts beyond U+00FF around the edit are kept",
                 u"\u201CQ\u201D {X} \u2026a\u2019\r\n{X_desc}\r\n\U0001F600\r\n{X_effects_desc}\r\n\u00A0\r\n",
                 u"\u2026b\u2019", std::nullopt, std::nullopt,
                 u"\u201CQ\u201D {X} \u2026b\u2019\r\n{X_desc}\r\n\U0001F600\r\n{X_effects_desc}\r\n\u00A0\r\n"},
        EditCase{"a name put on the line of a key that had none",
                 u"{X}\r\n\r\n{X_desc}\r\nd\r\n{X_effects_desc}\r\ne\r\n", u"N", std::nullopt, std::nullopt,
                 u"{X} N\r\n\r\n{X_desc}\r\nd\r\n{X_effects_desc}\r\ne\r\n"},
        EditCase{"a name put after the blanks of its key's line",
                 u"{X}\t\r\n{X_desc}\r\nd\r\n{X_effects_desc}\r\ne\r\n", u"N", std::nullopt, std::nullopt,
                 u"{X}\tN\r\n{X_desc}\r\nd\r\n{X_effects_desc}\r\ne\r\n"},
        EditCase{"a text put on its own line after a key that had none",
                 u"{X} x\r\n{X_desc}\r\n\r\n\u00AC---\r\n{X_effects_desc}\n{Y} y", std::nullopt, u"D", u"E",
                 u"{X} x\r\n{X_desc}\r\nD\r\n\r\n\u00AC---\r\n{X_effects_desc}\nE\n{Y} y"},
        EditCase{"a text put after a key that ends the file",
                 u"{X} x\r\n{X_effects_desc}\r\ne\r\n{X_desc}", std::nullopt, u"D", std::nullopt,
                 u"{X} x\r\n{X_effects_desc}\r\ne\r\n{X_desc}\r\nD\r\n"},
        EditCase{"a text emptied leaves its line blank",
                 u"{X} x\r\n{X_desc}\r\nD\r\n\r\n{X_effects_desc}\r\ne\r\n", u"", u"", std::nullopt,
                 u"{X} \r\n{X_desc}\r\n\r\n\r\n{X_effects_desc}\r\ne\r\n"},
        EditCase{"a text ends at a brace, which stays",
                 u"{X} x {Z} z\r\n{X_desc}\r\nd\r\n{X_effects_desc}\r\ne\r\n", u"new ", std::nullopt,
                 std::nullopt, u"{X} new {Z} z\r\n{X_desc}\r\nd\r\n{X_effects_desc}\r\ne\r\n"},
        EditCase{"only the missing entries are appended, after one separator",
                 u"{Y} y\r\n{X_desc}\r\nd\r\n", u"Name", std::nullopt, std::nullopt,
                 u"{Y} y\r\n{X_desc}\r\nd\r\n" + kSeparator + u"{X} Name\r\n\r\n{X_effects_desc}\r\n\r\n"},
        EditCase{"all three missing: the block of three",
                 u"{Y} y", u"N", u"D", u"E",
                 u"{Y} y" + kSeparator + u"{X} N\r\n\r\n{X_desc}\r\nD\r\n\r\n{X_effects_desc}\r\nE\r\n"},
        EditCase{"an empty file", u"", std::nullopt, u"D", std::nullopt,
                 kSeparator + u"{X} \r\n\r\n{X_desc}\r\nD\r\n\r\n{X_effects_desc}\r\n\r\n"},
        EditCase{"the first of two occurrences is edited",
                 u"{X} first\r\n{X} second\r\n{X_desc}\r\nd\r\n{X_effects_desc}\r\ne\r\n", u"one", std::nullopt,
                 std::nullopt, u"{X} one\r\n{X} second\r\n{X_desc}\r\nd\r\n{X_effects_desc}\r\ne\r\n"},
        EditCase{"a NUL and lone surrogates pass through",
                 u"\0\xDC00{X} x\r\n{X_desc}\r\n\xD800\r\n{X_effects_desc}\r\ne\0"s, u"y", std::nullopt,
                 std::nullopt, u"\0\xDC00{X} y\r\n{X_desc}\r\n\xD800\r\n{X_effects_desc}\r\ne\0"s}),
    test::CaseName{});

// The last two texts lack entries of X, yet nothing is due: a missing entry with an empty text is
// no change by itself. Merely opening and saving an ancillary without texts therefore adds nothing
// to the file.
TEST(DescriptionTable, NothingChangedIsNothingToWrite)
{
    for (const std::u16string& text :
         {u"{X} x\r\n{X_desc}\r\nd\r\n{X_effects_desc}\r\ne\r\n"s, u"{Y} only others\r\n"s, u""s}) {
        DescriptionTable table;
        table.LoadFromBytes(bytesOf(text, true));
        EXPECT_EQ(table.RewriteToBytes(findX(table)), std::nullopt) << test::narrow(text);
    }
}

// The first rewrite appends all three entries, two of them with empty texts, so the second finds
// every key and edits in place. Filling the empty description inserts "d" with a line end of its
// own and keeps the blank lines already there, which is why three line ends stand between "d" and
// the effects key.
TEST(DescriptionTable, ASecondSaveAddsNoSecondSeparator)
{
    DescriptionTable table;
    table.LoadFromBytes(bytesOf(u"{Y} y\r\n", true));
    DescriptionFields f = findX(table);
    f.nameText = u"one";
    const std::string once = *table.RewriteToBytes(f);
    DescriptionTable again;
    again.LoadFromBytes(once);
    f = findX(again);
    f.nameText = u"two";
    f.descriptionText = u"d";
    EXPECT_EQ(test::unitsOf(*again.RewriteToBytes(f)),
              u"{Y} y\r\n" + kSeparator + u"{X} two\r\n\r\n{X_desc}\r\nd\r\n\r\n\r\n{X_effects_desc}\r\n\r\n");
}

TEST(DescriptionTable, TwoSlotsWithTheSameKeyWriteTheFirstChangedTextOnce)
{
    DescriptionTable table;
    table.LoadFromBytes(bytesOf(u"{a} A\r\n{b}\r\nB\r\n{c} C\r\n", true));
    table.FindEntry(EntrySlot::Name, "b", EntryKind::NameEntry);
    table.FindEntry(EntrySlot::Description, "b", EntryKind::TextEntry);
    table.FindEntry(EntrySlot::Effects, "zzz", EntryKind::TextEntry);
    EXPECT_EQ(table.position(EntrySlot::Name), table.position(EntrySlot::Description));
    // The lambda uses the same table for all three calls, so a rewrite must not alter the loaded
    // text or the slots. The effects text "e" belongs to a missing key and always counts as a
    // change, which keeps the optional filled and the dereference valid.
    const auto written = [&table](std::u16string name, std::u16string description) {
        return test::unitsOf(*table.RewriteToBytes(fieldsOf(u"{b}", name, u"{b}", description, u"{zzz}", u"e")));
    };
    const std::u16string tail = kSeparator + u"{zzz}\r\ne\r\n";
    // Both slots found "B". With the name left at "B", the description's "d" is the one changed
    // text and is written. When both differ, the name's "n" wins because its slot comes first.
    // When neither differs, "B" stays and only the missing entry is appended.
    EXPECT_EQ(written(u"B", u"d"), u"{a} A\r\n{b}\r\nd\r\n{c} C\r\n" + tail);
    EXPECT_EQ(written(u"n", u"d"), u"{a} A\r\n{b}\r\nn\r\n{c} C\r\n" + tail);
    EXPECT_EQ(written(u"B", u"B"), u"{a} A\r\n{b}\r\nB\r\n{c} C\r\n" + tail);
}

TEST(DescriptionTable, TwoSlotsMissingTheSameKeyAppendItOnce)
{
    DescriptionTable table;
    table.LoadFromBytes(bytesOf(u"{a} A\r\n", true));
    table.FindEntry(EntrySlot::Name, "a", EntryKind::NameEntry);
    table.FindEntry(EntrySlot::Description, "k", EntryKind::TextEntry);
    table.FindEntry(EntrySlot::Effects, "k", EntryKind::TextEntry);
    // The description slot holds an empty text for the shared key and the effects slot holds "E".
    // The one appended entry takes "E", so an unchanged earlier slot does not blank out a later
    // one.
    EXPECT_EQ(test::unitsOf(*table.RewriteToBytes(fieldsOf(u"{a}", u"A", u"{k}", u"", u"{k}", u"E"))),
              u"{a} A\r\n" + kSeparator + u"{k}\r\nE\r\n");
}

// The answer covers texts that are not there yet as well, by where a rewrite would put them: a
// missing effects entry and a description key without text both count as starting a line. Loading
// replaces the earlier text, so findX has to run again before the slots are asked about.
TEST(DescriptionTable, WhereATextBeginsALine)
{
    DescriptionTable table;
    table.LoadFromBytes(bytesOf(u"{X} x\r\n{X_desc} same line\r\n", true));
    findX(table);
    EXPECT_FALSE(table.textStartsLine(EntrySlot::Name));
    EXPECT_FALSE(table.textStartsLine(EntrySlot::Description));
    EXPECT_TRUE(table.textStartsLine(EntrySlot::Effects)) << "appended on a line of its own";
    table.LoadFromBytes(bytesOf(u"{X}\r\nx\r\n{X_desc}\r\n", true));
    findX(table);
    EXPECT_TRUE(table.textStartsLine(EntrySlot::Name));
    EXPECT_TRUE(table.textStartsLine(EntrySlot::Description));
}

// The narrow overload widens each byte by value, so four characters give eight bytes and E9
// becomes E9 00. The wide one writes units as they are: U+1F600 is the pair D83D DE00, written as
// 3D D8 00 DE. The lengths are spelled out because of the zero bytes inside the literals.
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

// Each plan sets a single fault and leaves the other members at their defaults, so a failing run
// points to one stage of the save.
const Fault kFaults[] = {
    {"failWrite", {.failWrite = 1}},
    {"failClose", {.failClose = true}},
    {"failReplace", {.failReplace = true}},
    {"failOpen", {.failOpen = true}},
};

TEST(DescriptionTable, FailedRewriteLeavesTheFileAsItWas)
{
    // Every fault gets its own folder and a newly loaded table, so nothing left by one round can
    // affect the next.
    for (const Fault& fault : kFaults) {
        SCOPED_TRACE(fault.what);
        TempFolder folder;
        const std::string before = bytesOf(u"{X} x\r\n{Y} y\r\n", true);
        folder.write("data/text/export_ancillaries.txt", before);
        const std::string path = folder.path() + "data\\text\\export_ancillaries.txt";
        DescriptionTable table;
        ASSERT_TRUE(table.Load(path));
        findX(table);
        // Only Rewrite runs between setting and clearing the plan. No assertion stands in between,
        // because an early return would leave the fault active for the tests that follow.
        platform::setFaultPlan(fault.plan);
        const bool written = table.Rewrite(path, kNewX);
        platform::clearFaultPlan();
        EXPECT_FALSE(written);
        EXPECT_EQ(folder.read("data/text/export_ancillaries.txt"), before);
        int files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.file("data/text")))
            ++files;
        // The count covers a half-written temporary file and a ".bak" alike: a failed save may
        // leave neither.
        EXPECT_EQ(files, 1) << "no file is left beside it";
    }
}

TEST(DescriptionTable, ARewriteWithNothingChangedLeavesTheFileAlone)
{
    TempFolder folder;
    const std::string before = bytesOf(u"{X} x\r\n{Y} y\r\n", true);
    folder.write("data/text/export_ancillaries.txt", before);
    const std::string path = folder.path() + "data\\text\\export_ancillaries.txt";
    DescriptionTable table;
    ASSERT_TRUE(table.Load(path));
    // X_desc and X_effects_desc are missing from this file, but their fields stay empty, so they
    // do not call for a write.
    const DescriptionFields f = findX(table);
    // Any write, even of the same bytes, would fail.
    platform::setFaultPlan({.failOpen = true});
    const bool written = table.Rewrite(path, f);
    platform::clearFaultPlan();
    // True means that the file holds what the fields say, not that it was written. A caller cannot
    // use the result to tell whether a backup was made.
    EXPECT_TRUE(written);
    EXPECT_EQ(folder.read("data/text/export_ancillaries.txt"), before);
    EXPECT_FALSE(folder.exists("data/text/export_ancillaries.txt.bak"));
}

TEST(DescriptionTable, RewriteIntoAMissingFolderFails)
{
    TempFolder folder;
    DescriptionTable table;
    // Nothing was loaded, so all three slots are recorded as missing from an empty text. The new
    // texts then give Rewrite something to write, and it gets as far as the absent folder, which
    // it does not create.
    findX(table);
    EXPECT_FALSE(table.Rewrite(folder.path() + "nowhere\\export_ancillaries.txt", kNewX));
}

}  // namespace
}  // namespace orvale
