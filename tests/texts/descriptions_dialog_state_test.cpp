/*
 * Runs a dialog state object through Open, edits of its fields and Save on a real text file in a
 * temporary folder, then checks the bytes left on disk and the messages given to a recording
 * window. A test that saves often opens a second state object on the same folder, so that the text
 * is proved to come back from the file and not from memory. Tables of cases cover which typed
 * texts are refused. Two text helpers, one that spells line breaks as backslash n and one that
 * merges an edited field with its loaded text, are tested without files.
 */
#include "texts/descriptions_dialog_state.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "support/temp_folder.h"
#include "support/fake_window.h"
#include "texts/test_helpers.h"

namespace orvale {
namespace {

using test::bytesOf;
using test::RecordingWindow;
using test::TempFolder;

const std::u16string kSeparator = u"\r\n\u00AC---------------\r\n\r\n";
// Relative to the temporary folder. fullPath() spells the same file with backslashes, as the
// messages and path() do, so the two must change together.
constexpr std::string_view kFile = "data/text/export_ancillaries.txt";

class DescriptionsDialog : public testing::Test {
protected:
    // The expected contents in the tests are built by the same bytesOf(..., true) call, so a
    // comparison covers the whole file byte for byte.
    void write(std::u16string_view text) { folder.write(kFile, bytesOf(text, true)); }
    // The relative part is appended directly, so folder.path() has to end in a separator.
    [[nodiscard]] std::string fullPath() const { return folder.path() + "data\\text\\export_ancillaries.txt"; }

    TempFolder folder;
    RecordingWindow window;
};

TEST_F(DescriptionsDialog, MissingFileIsReportedAndNothingIsWritten)
{
    DescriptionsDialogState dialog(folder.path(), "X", "X_desc", "X_effects_desc");
    EXPECT_FALSE(dialog.Open(window));
    EXPECT_EQ(orvale::test::withoutWriteReasons(window.messages), std::vector<std::string>{"Error loading " + fullPath()});
    // The path is known even after a failed Open, and the failure must not create the file.
    EXPECT_EQ(dialog.path(), fullPath());
    EXPECT_FALSE(folder.exists(kFile));
}

TEST_F(DescriptionsDialog, OpeningFillsTheSixFields)
{
    // The name stands on its key's line after a tab, the description on the line below its key.
    // There is no {Xe} entry, so that key is still filled in, with braces added, and its text is
    // empty. {Y} checks that the text before it ends where the next entry begins.
    write(u"{X}\tOld name\r\n\r\n{Xd}\r\nOld text\r\n\r\n{Y} y\r\n");
    DescriptionsDialogState dialog(folder.path(), "X", "Xd", "Xe");
    ASSERT_TRUE(dialog.Open(window));
    EXPECT_TRUE(window.messages.empty());
    const DescriptionFields& f = dialog.fields();
    EXPECT_EQ(f.nameKey, u"{X}");
    EXPECT_EQ(f.nameText, u"Old name");
    EXPECT_EQ(f.descriptionKey, u"{Xd}");
    EXPECT_EQ(f.descriptionText, u"Old text");
    EXPECT_EQ(f.effectsKey, u"{Xe}");
    EXPECT_EQ(f.effectsText, u"");
}

TEST_F(DescriptionsDialog, SaveWithNothingChangedWritesNothing)
{
    write(u"{X} n\r\n\r\n{Xd}\r\nd\r\n\r\n{Y} y\r\n");
    const std::string before = folder.read(kFile);
    DescriptionsDialogState dialog(folder.path(), "X", "Xd", "Xe");
    ASSERT_TRUE(dialog.Open(window));
    ASSERT_TRUE(dialog.Save(window));
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(folder.read(kFile), before);
    // Equal bytes alone would also pass if the file had been rewritten. The absent backup shows
    // that no write took place, although Save returned true.
    EXPECT_FALSE(folder.exists(std::string(kFile) + ".bak"));
}

TEST_F(DescriptionsDialog, TextsBeyondLatin1AreSavedAgainUnchanged)
{
    // The last character before the closing quote lies outside the basic plane and takes two
    // UTF-16 units. Only the name is edited below, so this text also shows that an untouched field
    // survives the rewriting of the file.
    const std::u16string desc = u"\u201CWait\u2026 it\u2019s \U0001F600\u201D";
    write(u"{X} Caf\u00E9 \u2026\r\n{Xd}\r\n" + desc + u"\r\n{Xe}\r\n\u2019\r\n");
    DescriptionsDialogState first(folder.path(), "X", "Xd", "Xe");
    ASSERT_TRUE(first.Open(window));
    first.fields().nameText += u"!";
    ASSERT_TRUE(first.Save(window));

    DescriptionsDialogState second(folder.path(), "X", "Xd", "Xe");
    ASSERT_TRUE(second.Open(window));
    EXPECT_EQ(second.fields().nameText, u"Caf\u00E9 \u2026!");
    EXPECT_EQ(second.fields().descriptionText, desc);
    EXPECT_EQ(second.fields().effectsText, u"\u2019");
}

TEST_F(DescriptionsDialog, EditedTextsAreWrittenInPlaceWithLineBreaksAsTheGamesNotation)
{
    write(u"{X}\tn\r\n\r\n{Xd}\r\nd\r\n\u00AC note\r\n\r\n{Xe}\r\ne\r\n{Y} y\r\n");
    DescriptionsDialogState dialog(folder.path(), "X", "Xd", "Xe");
    ASSERT_TRUE(dialog.Open(window));
    // Holds all three kinds of line break. Each becomes the two characters backslash and n, with
    // \r\n counted as one break, so the description stays on a single line of the file. The
    // comment line after it must keep its place.
    dialog.fields().descriptionText = u"one\ntwo\r\nthree\rfour";
    ASSERT_TRUE(dialog.Save(window));
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(folder.read(kFile),
              bytesOf(u"{X}\tn\r\n\r\n{Xd}\r\none\\ntwo\\nthree\\nfour\r\n\u00AC note\r\n\r\n{Xe}\r\ne\r\n{Y} y\r\n",
                      true));
    EXPECT_EQ(folder.read(std::string(kFile) + ".bak"),
              bytesOf(u"{X}\tn\r\n\r\n{Xd}\r\nd\r\n\u00AC note\r\n\r\n{Xe}\r\ne\r\n{Y} y\r\n", true))
        << "the file as it was is kept as export_ancillaries.txt.bak";

    DescriptionsDialogState again(folder.path(), "X", "Xd", "Xe");
    ASSERT_TRUE(again.Open(window));
    // Open does not turn the notation back into line breaks. The next save edits another field, so
    // this text must go out again without its backslashes being doubled or changed.
    EXPECT_EQ(again.fields().descriptionText, u"one\\ntwo\\nthree\\nfour") << "a \\n is shown as it stands";
    again.fields().effectsText = u"e2";
    ASSERT_TRUE(again.Save(window));
    EXPECT_EQ(folder.read(kFile),
              bytesOf(u"{X}\tn\r\n\r\n{Xd}\r\none\\ntwo\\nthree\\nfour\r\n\u00AC note\r\n\r\n{Xe}\r\ne2\r\n{Y} y\r\n",
                      true));
}

TEST_F(DescriptionsDialog, SeparatorCharactersOfTheFileStayInAnEditedText)
{
    // U+2028 and U+2029 become backslash n when they are typed. Here they come from the file, so
    // adding "!" at the end must leave them as they were loaded.
    write(u"{X} n\r\n{Xd}\r\na\u2028b\u2029c\uFDD0\r\n{Xe}\r\ne\r\n");
    DescriptionsDialogState dialog(folder.path(), "X", "Xd", "Xe");
    ASSERT_TRUE(dialog.Open(window));
    EXPECT_EQ(dialog.fields().descriptionText, u"a\u2028b\u2029c\uFDD0");
    dialog.fields().descriptionText += u"!";
    ASSERT_TRUE(dialog.Save(window));
    EXPECT_EQ(folder.read(kFile), bytesOf(u"{X} n\r\n{Xd}\r\na\u2028b\u2029c\uFDD0!\r\n{Xe}\r\ne\r\n", true));
}

TEST_F(DescriptionsDialog, LongTextsAreShownWholeAndWrittenBackWhole)
{
    const std::u16string name(70, u'n');
    const std::u16string desc(276, u'd');
    write(u"{X} " + name + u"\r\n{Xd}\r\n" + desc + u"\r\n{Xe}\r\ne\r\n");
    DescriptionsDialogState dialog(folder.path(), "X", "Xd", "Xe");
    ASSERT_TRUE(dialog.Open(window));
    EXPECT_EQ(dialog.fields().nameText, name);
    EXPECT_EQ(dialog.fields().descriptionText, desc);
    // A loaded text longer than the usual limit raises the limit of its own field to its length:
    // 70 instead of 62 for the name, 276 instead of 254 for the description. The one-character
    // effects text keeps 254. Without this, Save would refuse texts that the user never touched.
    EXPECT_EQ(dialog.limit(EntrySlot::Name), 70u);
    EXPECT_EQ(dialog.limit(EntrySlot::Description), 276u);
    EXPECT_EQ(dialog.limit(EntrySlot::Effects), 254u);
    dialog.fields().effectsText = u"E";
    ASSERT_TRUE(dialog.Save(window));
    EXPECT_EQ(folder.read(kFile), bytesOf(u"{X} " + name + u"\r\n{Xd}\r\n" + desc + u"\r\n{Xe}\r\nE\r\n", true));
}

// One text typed into one field, with the message that refuses it. Accepted texts share the table
// to mark where each rule stops.
struct RefusedText {
    const char* what;
    EntrySlot slot;
    std::u16string text;
    std::string message;  // empty: accepted
};

class DescriptionsDialogTexts : public testing::TestWithParam<RefusedText> {};

TEST_P(DescriptionsDialogTexts, AreRefusedWhenTheyWouldMakeOrBreakAnEntry)
{
    const RefusedText& c = GetParam();
    TempFolder folder;
    RecordingWindow window;
    // There is no {Xe} entry, so an effects text has to be added as a new entry, while a name or
    // description replaces text already in the file.
    const std::string before = bytesOf(u"{X} n\r\n{Xd}\r\nd\r\n{Y}\r\ny\r\n", true);
    folder.write(kFile, before);
    DescriptionsDialogState dialog(folder.path(), "X", "Xd", "Xe");
    ASSERT_TRUE(dialog.Open(window));
    dialog.fields().textOf(c.slot) = c.text;
    const bool saved = dialog.Save(window);
    if (c.message.empty()) {
        EXPECT_TRUE(saved);
        EXPECT_TRUE(window.messages.empty());
        // A fresh state object reads the file again, so an accepted text that was cut short or
        // split into another entry would be noticed.
        DescriptionsDialogState again(folder.path(), "X", "Xd", "Xe");
        ASSERT_TRUE(again.Open(window));
        EXPECT_EQ(again.fields().textOf(c.slot), c.text) << "read back as written";
        return;
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(orvale::test::withoutWriteReasons(window.messages), std::vector<std::string>{c.message});
    EXPECT_EQ(folder.read(kFile), before);
    EXPECT_EQ(dialog.fields().textOf(c.slot), c.text) << "the typed text is still there to correct";
}

// Starts with a space because each case puts the field's label, such as "The description", in
// front of it.
const std::string kBraceRefusal =
    " holds \"{\", which the game reads as the start of another entry's key. "
    "Remove it (or write \"(\" instead), then save again.";
// Messages are byte strings, so the mark is the single byte AC here, but U+00AC in the typed
// texts.
const std::string kCommentRefusal =
    " begins with \"\xAC\", which makes its line a comment that the game skips. "
    "Remove it or put another character before it, then save again.";

// A leading comment mark is refused only where the text begins its own line, as descriptions and
// effects texts do. A name follows its key on the same line, so the mark is accepted there. The
// length cases sit on both sides of the name's limit, 62 accepted and 63 refused, and just above
// the description's, at 255.
INSTANTIATE_TEST_SUITE_P(
    Texts, DescriptionsDialogTexts,
    testing::Values(
        RefusedText{"a key typed into a description", EntrySlot::Description, u"Keeps {gold} safe",
                    "The description" + kBraceRefusal},
        RefusedText{"an opening brace in a name", EntrySlot::Name, u"a{b", "The display name" + kBraceRefusal},
        RefusedText{"an opening brace in an effects text", EntrySlot::Effects, u"{", "The effects description" + kBraceRefusal},
        RefusedText{"a closing brace alone begins nothing", EntrySlot::Description, u"Keeps gold} safe", ""},
        RefusedText{"a comment mark beginning a text line", EntrySlot::Description, u"\u00ACd",
                    "The description" + kCommentRefusal},
        RefusedText{"a comment mark beginning an appended text", EntrySlot::Effects, u"\u00ACe",
                    "The effects description" + kCommentRefusal},
        RefusedText{"a comment mark after the name's key", EntrySlot::Name, u"\u00ACn", ""},
        RefusedText{"a comment mark inside a text", EntrySlot::Description, u"d \u00AC d", ""},
        RefusedText{"a name longer than its field", EntrySlot::Name, std::u16string(63, u'n'),
                    "The display name is 63 characters long; its field holds at most 62. Shorten it, then save again."},
        RefusedText{"a name as long as its field", EntrySlot::Name, std::u16string(62, u'n'), ""},
        RefusedText{"a description longer than its field", EntrySlot::Description, std::u16string(255, u'd'),
                    "The description is 255 characters long; its field holds at most 254. Shorten it, then save again."}),
    test::CaseName{});

TEST_F(DescriptionsDialog, KeyNamesFromTheMainWindowAreTakenUpTo254Characters)
{
    // An empty text still creates the file, which Open needs in order to succeed.
    write(u"");
    const std::string longKey(300, 'k');
    DescriptionsDialogState dialog(folder.path(), "X", longKey, "Xe");
    ASSERT_TRUE(dialog.Open(window));
    // The cut is made before the braces are added: 300 characters become 254, and the finished key
    // is 256 long.
    EXPECT_EQ(dialog.fields().descriptionKey, u"{" + std::u16string(254, u'k') + u"}");
}

TEST_F(DescriptionsDialog, FailedSaveIsReportedAndLeavesTheFile)
{
    write(u"{X} n\r\n{Y} y\r\n");
    const std::string before = folder.read(kFile);
    DescriptionsDialogState dialog(folder.path(), "X", "Xd", "Xe");
    ASSERT_TRUE(dialog.Open(window));
    dialog.fields().nameText = u"changed";
    platform::setFaultPlan({.failReplace = true});
    // The result is stored and the fault plan cleared before the checks, because the second Save
    // below needs the replacement to succeed.
    const bool saved = dialog.Save(window);
    platform::clearFaultPlan();
    EXPECT_FALSE(saved);
    EXPECT_EQ(orvale::test::withoutWriteReasons(window.messages), std::vector<std::string>{"Failed to save, could not open file " + fullPath()});
    EXPECT_EQ(folder.read(kFile), before);
    // A failed save must not leave a backup behind either.
    EXPECT_FALSE(folder.exists(std::string(kFile) + ".bak"));
    EXPECT_EQ(dialog.fields().nameText, u"changed");

    // The same Save again, once the file can be written, writes the text.
    window.messages.clear();
    // The edit has to count as unsaved after the failure. If the failed Save had taken it as
    // written, this one would find nothing changed and skip the file.
    ASSERT_TRUE(dialog.Save(window));
    DescriptionsDialogState again(folder.path(), "X", "Xd", "Xe");
    ASSERT_TRUE(again.Open(window));
    EXPECT_EQ(again.fields().nameText, u"changed");
}

TEST(WithLineBreakNotation, WritesEveryLineBreakAsBackslashN)
{
    EXPECT_EQ(withLineBreakNotation(u"a\r\nb\rc\nd\u2028e\u2029f"), u"a\\nb\\nc\\nd\\ne\\nf");
    // Reads as \n, \r\n, \r, \r, which makes four breaks. Counting the units of \r\n separately
    // would give five.
    EXPECT_EQ(withLineBreakNotation(u"\n\r\n\r\r"), u"\\n\\n\\n\\n");
    EXPECT_EQ(withLineBreakNotation(u"a\\nb \u00A0"), u"a\\nb \u00A0") << "the notation itself stays";
}

// The text from the file, the text the field showed for it, the text the field holds now, and the
// result to save. A field may show a unit as another one, such as U+FDD0 as U+2029, so the result
// cannot simply be taken from the field.
struct MergeCase {
    const char* what;
    std::u16string loaded;
    std::u16string shownAtLoad;
    std::u16string now;
    std::u16string merged;
};

class MergeTypedText : public testing::TestWithParam<MergeCase> {};

TEST_P(MergeTypedText, KeepsEveryUnitTheUserDidNotEdit)
{
    const MergeCase& c = GetParam();
    EXPECT_EQ(mergeTypedText(c.loaded, c.shownAtLoad, c.now), c.merged);
}

// With x, U+FDD0, y, U+FDD0, z loaded and Q typed after y, the shown and current texts agree in
// their first three and last two units. Those come from the loaded text, and only Q is taken from
// the field. In "aa" to "aaa" the matching start and end must not overlap. When the shown length
// differs from the loaded one, positions cannot be paired: an edited field is taken whole, an
// untouched one still gives the loaded text.
INSTANTIATE_TEST_SUITE_P(
    Fields, MergeTypedText,
    testing::Values(
        MergeCase{"untouched: the loaded units", u"a\uFDD0b\uFDD1c\u2029d", u"a\u2029b\u2029c\u2029d",
                  u"a\u2029b\u2029c\u2029d", u"a\uFDD0b\uFDD1c\u2029d"},
        MergeCase{"one character typed at the end", u"First\u2029second\u00A0", u"First\u2029second\u00A0",
                  u"First\u2029second\u00A0!", u"First\u2029second\u00A0!"},
        MergeCase{"one character typed in the middle", u"x\uFDD0y\uFDD0z", u"x\u2029y\u2029z",
                  u"x\u2029yQ\u2029z", u"x\uFDD0yQ\uFDD0z"},
        MergeCase{"a stretch replaced", u"keep OLD keep", u"keep OLD keep", u"keep new words keep",
                  u"keep new words keep"},
        MergeCase{"everything deleted", u"a\u2028b", u"a\u2028b", u"", u""},
        MergeCase{"typed line breaks become the notation", u"ab", u"ab", u"a\u2029\u2028b", u"a\\n\\nb"},
        MergeCase{"a pasted line with its line end", u"ab", u"ab", u"a1\r\n2b", u"a1\\n2b"},
        MergeCase{"the same character typed twice", u"aa", u"aa", u"aaa", u"aaa"},
        MergeCase{"shown with another length: the field as it is now", u"abc", u"ab", u"ab\u2029", u"ab\\n"},
        MergeCase{"shown with another length, untouched", u"abc", u"ab", u"ab", u"abc"}),
    test::CaseName{});

}  // namespace
}  // namespace orvale
