/*
 * Checks how a typed name becomes an ancillary record and how that record reaches two game files:
 * 8-bit enum lines, and display texts in UTF-16LE. The first tests call the builder and the two
 * append functions directly; the later ones go through NewAncillaryDialogState, which turns spaces
 * into underscores, refuses unusable names, asks about names differing only in letter case, builds
 * the record and then appends. Files live in a temporary folder made for each test or case, and a
 * RecordingWindow keeps what would be shown. Fault plans are state outside the test objects, so
 * each test that sets one clears it before its checks.
 */
#include "texts/new_ancillary.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "support/temp_folder.h"
#include "support/fake_window.h"
#include "texts/description_table.h"
#include "texts/test_helpers.h"

namespace orvale {
namespace {

using test::bytesOf;
using test::RecordingWindow;
using test::TempFolder;
using test::utf16le;

// Relative to the temporary folder, with forward slashes for the test's own reads and writes;
// paths in the messages of the code under test have backslashes instead.
constexpr std::string_view kEnums = "data/export_descr_ancillary_enums.txt";
constexpr std::string_view kTexts = "data/text/export_ancillaries.txt";

// One ancillary adds three enum lines, the name and its two text keys, each closed by CR LF, the
// last one too.
const std::string kAbcEnums = "Abc\r\nAbc_desc\r\nAbc_effects_desc\r\n";
// The name's text stands on the line of its key, the other two texts on the line after theirs, and
// a blank line follows each entry. Kept here as 8-bit text; the tests widen it with utf16le, with
// or without the mark.
const std::string kAbcTexts =
    "{Abc} Insert Name Here\r\n\r\n{Abc_desc}\r\nTodo: add description\r\n\r\n"
    "{Abc_effects_desc}\r\nTodo: add effects description\r\n\r\n";

// Only the two text keys and the trigger name derive from the given name; the other values are
// fixed. The effects text is compared exactly, including its two blanks and closing slash, and the
// chance is text, not a number.
TEST(BuildNewAncillary, FillsTheDefaults)
{
    const AncillaryRecord r = BuildNewAncillary("Abc");
    EXPECT_EQ(r.name, "Abc");
    EXPECT_EQ(r.unique, 0);
    EXPECT_EQ(r.image, "scribe_ancillary.tga");
    EXPECT_EQ(r.excludedAncillaries, "");
    EXPECT_EQ(r.excludeCultures, "");
    EXPECT_EQ(r.description, "Abc_desc");
    EXPECT_EQ(r.effectsDescription, "Abc_effects_desc");
    EXPECT_EQ(r.effects, "Influence  1/");
    EXPECT_EQ(r.trigger.name, "trigger_Abc");
    EXPECT_EQ(r.trigger.whenToTest, "CharacterTurnEnd");
    EXPECT_EQ(r.trigger.conditionCount(), 1);
    EXPECT_EQ(r.trigger.condition(0), "EndedInSettlement");
    EXPECT_EQ(r.trigger.chance, "10");
}

// 55 is the longest name accepted. The prefix "trigger_" adds 8 characters and the suffix
// "_effects_desc" 13, giving 63 and 68, so this shows that neither derived field cuts its value at
// the limit.
TEST(BuildNewAncillary, FiftyFiveCharactersFitEveryField)
{
    const std::string name(55, 'n');
    const AncillaryRecord r = BuildNewAncillary(name);
    EXPECT_EQ(r.trigger.name, "trigger_" + name);
    EXPECT_EQ(r.description, name + "_desc");
    EXPECT_EQ(r.effectsDescription, name + "_effects_desc");
}

// Each space gives one underscore, with no trimming or merging, so " a  b " keeps its length of
// six. A tab passes through unchanged and is left for the name check to refuse. The rule runs
// before the record is built, so the derived keys carry the underscores too.
TEST(NewAncillaryName, TurnsOnlySpacesIntoUnderscores)
{
    EXPECT_EQ(NewAncillaryName("New Anc"), "New_Anc");
    EXPECT_EQ(NewAncillaryName(" a  b "), "_a__b_");
    EXPECT_EQ(NewAncillaryName("a\tb"), "a\tb");
    const AncillaryRecord r = BuildNewAncillary(NewAncillaryName("New Anc"));
    EXPECT_EQ(r.description, "New_Anc_desc");
    EXPECT_EQ(r.effectsDescription, "New_Anc_effects_desc");
    EXPECT_EQ(r.trigger.name, "trigger_New_Anc");
}

TEST(NewAncillaryFiles, WorkedExampleIsAppendedByteForByte)
{
    TempFolder folder;
    folder.write(kEnums, "old\r\n");
    folder.write(kTexts, utf16le("{old} Old\r\n", true));
    const AncillaryRecord r = BuildNewAncillary("Abc");
    ASSERT_TRUE(AppendEnumEntries(folder.path(), r));
    ASSERT_TRUE(AppendDescriptionEntries(folder.path(), r));
    EXPECT_EQ(folder.read(kEnums), "old\r\n" + kAbcEnums);
    // The old line fills bytes 0 to 4, so the new entry starts at 5: "Abc" and CR LF as single
    // bytes.
    EXPECT_EQ(folder.read(kEnums).substr(5, 5), "\x41\x62\x63\x0D\x0A");
    const std::string texts = folder.read(kTexts);
    // The mark stands once, at the start of the file; the appended part must not bring a second
    // one into the middle.
    EXPECT_EQ(texts, utf16le("{old} Old\r\n", true) + utf16le(kAbcTexts, false));
    // The mark takes 2 bytes and the 11 old characters 22, so the appended text starts at byte 24.
    const std::size_t start = utf16le("{old} Old\r\n", true).size();
    // The length is given because the expected bytes hold a NUL, at which a plain literal would
    // end.
    EXPECT_EQ(texts.substr(start, 2), std::string("\x7B\x00", 2));
    // "{Abc} Insert Name Here" has 22 characters of two bytes each, so its CR LF begins 44 bytes
    // into the appended text.
    EXPECT_EQ(texts.substr(start + 2 * 22, 4), std::string("\x0D\x00\x0A\x00", 4));
}

// Nothing is put between old and new text: without a line end in the file, "Abc" continues the
// last line.
TEST(NewAncillaryFiles, AppendsGoToTheVeryEnd)
{
    TempFolder folder;
    folder.write(kEnums, "no line end");
    ASSERT_TRUE(AppendEnumEntries(folder.path(), BuildNewAncillary("Abc")));
    EXPECT_EQ(folder.read(kEnums), "no line end" + kAbcEnums);
}

TEST(NewAncillaryFiles, MissingFilesAreCreatedTheDescriptionsFileWithAByteOrderMark)
{
    TempFolder folder;
    // Makes the folders without making either file, since an append creates a missing file but not
    // a missing folder.
    folder.write("data/text/.keep", "");
    const AncillaryRecord r = BuildNewAncillary("Abc");
    ASSERT_TRUE(AppendEnumEntries(folder.path(), r));
    ASSERT_TRUE(AppendDescriptionEntries(folder.path(), r));
    EXPECT_EQ(folder.read(kEnums), kAbcEnums);
    EXPECT_EQ(folder.read(kTexts), utf16le(kAbcTexts, true));

    // Read back as the display-text file it is, its entries are found.
    DescriptionTable table;
    // Loading proves more than the byte comparison: the table accepts the mark and finds the
    // entries by their keys. The name entry is looked up by the bare name, the effects entry by
    // its full key.
    ASSERT_TRUE(table.Load(folder.path() + "data\\text\\export_ancillaries.txt"));
    EXPECT_EQ(table.FindEntry(EntrySlot::Name, "Abc", EntryKind::NameEntry).text, u"Insert Name Here");
    EXPECT_EQ(table.FindEntry(EntrySlot::Effects, "Abc_effects_desc", EntryKind::TextEntry).text,
              u"Todo: add effects description");
}

// A file of zero bytes has no mark to keep, so it is treated like a missing one.
TEST(NewAncillaryFiles, AnEmptyDescriptionsFileAlsoGetsTheMark)
{
    TempFolder folder;
    folder.write(kTexts, "");
    ASSERT_TRUE(AppendDescriptionEntries(folder.path(), BuildNewAncillary("Abc")));
    EXPECT_EQ(folder.read(kTexts), utf16le(kAbcTexts, true));
}

// Nothing is written into the temporary folder first, so "data" does not exist and both appends
// must return failure.
TEST(NewAncillaryFiles, AMissingFolderFailsTheAppend)
{
    TempFolder folder;
    EXPECT_FALSE(AppendEnumEntries(folder.path(), BuildNewAncillary("Abc")));
    EXPECT_FALSE(AppendDescriptionEntries(folder.path(), BuildNewAncillary("Abc")));
}

// Whichever step fails, be it open, write, close or replace, the old content must survive whole,
// with no partly appended entry.
TEST(NewAncillaryFiles, FailedAppendsLeaveTheFilesAsTheyWere)
{
    const platform::FaultPlan plans[] = {
        {.failWrite = 1}, {.failClose = true}, {.failReplace = true}, {.failOpen = true}};
    for (const platform::FaultPlan& plan : plans) {
        TempFolder folder;
        folder.write(kEnums, "old\r\n");
        folder.write(kTexts, utf16le("{old} Old\r\n", true));
        const AncillaryRecord r = BuildNewAncillary("Abc");
        platform::setFaultPlan(plan);
        const bool enums = static_cast<bool>(AppendEnumEntries(folder.path(), r));
        // Set again so that the second append meets the whole plan, whatever the first one used up
        // of it.
        platform::setFaultPlan(plan);
        const bool texts = static_cast<bool>(AppendDescriptionEntries(folder.path(), r));
        // Cleared before any check, so that reading the files back and the tests that follow do
        // not run under the fault. The results were kept in variables for this reason.
        platform::clearFaultPlan();
        EXPECT_FALSE(enums);
        EXPECT_FALSE(texts);
        EXPECT_EQ(folder.read(kEnums), "old\r\n");
        EXPECT_EQ(folder.read(kTexts), utf16le("{old} Old\r\n", true));
    }
}

// Starts each test with an empty enum file and a texts file holding only its mark, so the expected
// content after a creation is exactly one ancillary's entries. Googletest builds a new fixture for
// each test, so no record, message or file carries over.
class CreateNewAncillary : public testing::Test {
protected:
    void SetUp() override
    {
        folder.write(kEnums, "");
        folder.write(kTexts, utf16le("", true));
        records.append(BuildNewAncillary("Taken"));
    }

    TempFolder folder;
    RecordList records;
    RecordingWindow window;
    NewAncillaryDialogState dialog;
};

TEST_F(CreateNewAncillary, OpensWithBothOptionsTickedAndNoName)
{
    EXPECT_TRUE(dialog.name.empty());
    EXPECT_TRUE(dialog.createEnumEntries);
    EXPECT_TRUE(dialog.createDescriptionEntries);
}

// After a successful Create the dialog holds the finished record for the caller to take, equal to
// what the builder gives for the same name.
TEST_F(CreateNewAncillary, CreatesTheRecordAndAppendsBothFiles)
{
    dialog.name = "Abc";
    ASSERT_TRUE(dialog.Create(folder.path(), records, window));
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(dialog.record(), BuildNewAncillary("Abc"));
    EXPECT_EQ(folder.read(kEnums), kAbcEnums);
    EXPECT_EQ(folder.read(kTexts), utf16le(kAbcTexts, true));
}

TEST_F(CreateNewAncillary, BlanksOfTheNameBecomeUnderscores)
{
    dialog.name = "New Anc";
    ASSERT_TRUE(dialog.Create(folder.path(), records, window));
    EXPECT_EQ(dialog.record().name, "New_Anc");
    EXPECT_EQ(folder.read(kEnums), "New_Anc\r\nNew_Anc_desc\r\nNew_Anc_effects_desc\r\n");
}

// The options decide only about the files. The record is made either way, and the texts file keeps
// its lone mark.
TEST_F(CreateNewAncillary, WithBothOptionsClearedNothingIsWritten)
{
    dialog.name = "Abc";
    dialog.createEnumEntries = false;
    dialog.createDescriptionEntries = false;
    ASSERT_TRUE(dialog.Create(folder.path(), records, window));
    EXPECT_EQ(dialog.record().name, "Abc");
    EXPECT_EQ(folder.read(kEnums), "");
    EXPECT_EQ(folder.read(kTexts), utf16le("", true));
}

// Clearing the enum option must not hold back the texts append, although the enum append comes
// first.
TEST_F(CreateNewAncillary, EachOptionWritesOnlyItsFile)
{
    dialog.name = "Abc";
    dialog.createEnumEntries = false;
    ASSERT_TRUE(dialog.Create(folder.path(), records, window));
    EXPECT_EQ(folder.read(kEnums), "");
    EXPECT_EQ(folder.read(kTexts), utf16le(kAbcTexts, true));
}

TEST_F(CreateNewAncillary, AFailedAppendIsReportedAndTheAncillaryStillCreated)
{
    // The file goes first because std::filesystem::remove deletes a directory only when it is
    // empty. With the folder gone the texts append cannot open its file, while the enum file stays
    // writable.
    std::filesystem::remove(folder.file(kTexts));
    std::filesystem::remove(folder.file("data/text"));
    dialog.name = "Abc";
    // A failed append does not undo the creation: Create still returns true, and the user learns
    // of the failure from the message alone.
    ASSERT_TRUE(dialog.Create(folder.path(), records, window));
    EXPECT_EQ(orvale::test::withoutWriteReasons(window.messages),
              std::vector<std::string>{"Failed to open file " + folder.path() + "data\\text\\export_ancillaries.txt"});
    EXPECT_EQ(folder.read(kEnums), kAbcEnums);
    EXPECT_EQ(dialog.record().name, "Abc");
}

TEST_F(CreateNewAncillary, BothFailuresAreReported)
{
    dialog.name = "Abc";
    // One plan covers both appends made inside Create. The first failure must not end the call,
    // and the messages come in append order, enum file first.
    platform::setFaultPlan({.failOpen = true});
    const bool created = dialog.Create(folder.path(), records, window);
    platform::clearFaultPlan();
    EXPECT_TRUE(created);
    // The extra parentheses keep the comma between the two strings from splitting the macro's
    // arguments.
    EXPECT_EQ(orvale::test::withoutWriteReasons(window.messages),
              (std::vector<std::string>{
                  "Failed to open file " + folder.path() + "data\\export_descr_ancillary_enums.txt",
                  "Failed to open file " + folder.path() + "data\\text\\export_ancillaries.txt"}));
}

struct RefusedName {
    const char* what;
    std::string name;
    std::string message;
};

class RefusedNames : public testing::TestWithParam<RefusedName> {};

// A refusal gives exactly one message, returns false and comes before any write. Both files start
// at zero bytes, so even a lone byte-order mark would show.
TEST_P(RefusedNames, AreRefusedWithAMessageAndNothingWritten)
{
    TempFolder folder;
    folder.write(kEnums, "");
    folder.write(kTexts, "");
    RecordList records;
    records.append(BuildNewAncillary("Taken"));
    // Lets the typed "Ta ken" collide once its space has become an underscore, which shows that
    // the duplicate check sees the changed name.
    records.append(BuildNewAncillary("Ta_ken"));
    RecordingWindow window;
    NewAncillaryDialogState dialog;
    dialog.name = GetParam().name;
    EXPECT_FALSE(dialog.Create(folder.path(), records, window));
    EXPECT_EQ(orvale::test::withoutWriteReasons(window.messages), std::vector<std::string>{GetParam().message});
    EXPECT_EQ(folder.read(kEnums), "");
    EXPECT_EQ(folder.read(kTexts), "");
}

// Messages quote the name after the space rule, so "Ta ken" is reported as "Ta_ken". A keyword is
// refused even as part of a longer name, as in "my_Condition". The last row has 56 characters, one
// more than the limit.
INSTANTIATE_TEST_SUITE_P(
    Names, RefusedNames,
    testing::Values(
        RefusedName{"empty", "", "Enter a name for the new ancillary"},
        RefusedName{"taken", "Taken", "An ancillary named \"Taken\" already exists"},
        RefusedName{"taken after the blank rule", "Ta ken", "An ancillary named \"Ta_ken\" already exists"},
        RefusedName{"semicolon", "a;b", "The name \"a;b\" cannot be used: a name holds no \";\", tab or line break"},
        RefusedName{"tab", "a\tb", "The name \"a\tb\" cannot be used: a name holds no \";\", tab or line break"},
        RefusedName{"line break", "a\r\nb",
                    "The name \"a\r\nb\" cannot be used: a name holds no \";\", tab or line break"},
        RefusedName{"form feed", "a\fb", "The name \"a\fb\" cannot be used: a name holds no \";\", tab or line break"},
        RefusedName{"keyword of a trigger line", "my_Condition",
                    "The name \"my_Condition\" cannot be used: the definitions file would not read it back"},
        RefusedName{"another keyword", "WhenToTest",
                    "The name \"WhenToTest\" cannot be used: the definitions file would not read it back"},
        RefusedName{"closing brace", "x}y",
                    "The name \"x}y\" cannot be used: a name holds no \"{\" or \"}\", which mark the keys of the "
                    "display-text file. Remove them, then try again."},
        RefusedName{"opening brace", "{x",
                    "The name \"{x\" cannot be used: a name holds no \"{\" or \"}\", which mark the keys of the "
                    "display-text file. Remove them, then try again."},
        RefusedName{"too long", std::string(56, 'n'),
                    "The name \"" + std::string(56, 'n') + "\" is too long: a name holds at most 55 characters"}),
    test::CaseName{});

// The near misses of the refusals: "taken" differs from a record in letter case only, which is a
// question for the user and no problem here; "Taken2" merely begins with a used name; byte E9 and
// a comma are allowed; 55 characters just fit.
TEST(NewAncillaryNameProblem, AcceptsOrdinaryNames)
{
    RecordList records;
    records.append(BuildNewAncillary("Taken"));
    for (const std::string& name :
         std::initializer_list<std::string>{"Abc", "taken", "Taken2", "caf\xE9", "a,b", std::string(55, 'n')})
        EXPECT_EQ(NewAncillaryNameProblem(name, records), std::nullopt) << name;
}

struct TypedName {
    const char* what;
    std::u16string typed;
    std::string message;  // empty: taken
};

class TypedNames : public testing::TestWithParam<TypedName> {};

// CreateFromTyped takes UTF-16 and must turn it into 8-bit text before the other steps. An
// accepted name keeps its values, one byte for each code unit; a refused one leaves both files
// empty.
TEST_P(TypedNames, BeyondTheEightBitCharactersAreRefused)
{
    TempFolder folder;
    folder.write(kEnums, "");
    folder.write(kTexts, "");
    RecordList records;
    RecordingWindow window;
    NewAncillaryDialogState dialog;
    const bool created = dialog.CreateFromTyped(GetParam().typed, folder.path(), records, window);
    if (GetParam().message.empty()) {
        EXPECT_TRUE(created);
        EXPECT_TRUE(window.messages.empty());
        EXPECT_EQ(dialog.record().name.view(), test::narrow(GetParam().typed));
        return;
    }
    EXPECT_FALSE(created);
    EXPECT_EQ(orvale::test::withoutWriteReasons(window.messages), std::vector<std::string>{GetParam().message});
    EXPECT_EQ(folder.read(kEnums), "");
    EXPECT_EQ(folder.read(kTexts), "");
}

// The limit is U+00FF, so U+00E9 passes as byte E9 and U+2019 does not. U+1F600 arrives as the two
// units D83D and DE00, and the message has to name the joined character, not half of it.
INSTANTIATE_TEST_SUITE_P(
    Names, TypedNames,
    testing::Values(
        TypedName{"a typographic apostrophe", u"Test\u2019s",
                  "The name holds the character U+2019, which the game's 8-bit files cannot hold: they hold "
                  "characters up to U+00FF. Remove or replace it, then try again."},
        TypedName{"a character of two code units", u"a\U0001F600",
                  "The name holds the character U+1F600, which the game's 8-bit files cannot hold: they hold "
                  "characters up to U+00FF. Remove or replace it, then try again."},
        TypedName{"Latin-1 letters are 8-bit characters", u"Caf\u00E9", ""},
        TypedName{"an apostrophe of ASCII", u"Test's", ""}),
    test::CaseName{});

// The same question is shown for both answers, and the answer becomes the result of Create. After
// No the enum file must still be empty.
TEST(CreateNewAncillaryCase, ANameDifferingOnlyInLetterCaseIsCreatedOnlyAfterYes)
{
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        TempFolder folder;
        folder.write(kEnums, "");
        folder.write(kTexts, "");
        RecordList records;
        records.append(BuildNewAncillary("actor"));
        records.append(BuildNewAncillary("Caf\xE9"));
        RecordingWindow window;
        window.answer = yes;
        NewAncillaryDialogState dialog;
        dialog.name = "Actor";
        EXPECT_EQ(dialog.Create(folder.path(), records, window), yes);
        EXPECT_EQ(orvale::test::withoutWriteReasons(window.messages),
                  std::vector<std::string>{"An ancillary named \"actor\" already exists, and \"Actor\" differs from it "
                                           "only in letter case, which the game may not tell apart. Create \"Actor\" "
                                           "all the same?"});
        EXPECT_EQ(folder.read(kEnums), yes ? "Actor\r\nActor_desc\r\nActor_effects_desc\r\n" : "");
    }
    RecordList records;
    records.append(BuildNewAncillary("Caf\xE9"));
    // The result is the existing record's spelling, not the one asked about. Letter case is folded
    // beyond ASCII: C9 and E9 are the capital and small form of one letter.
    EXPECT_EQ(NameDifferingOnlyInCase("CAF\xC9", records), "Caf\xE9");
    EXPECT_EQ(NameDifferingOnlyInCase("Caf\xE9", records), std::nullopt) << "the same name is refused, not asked about";
    EXPECT_EQ(NameDifferingOnlyInCase("Cafe", records), std::nullopt);
    // D7 and F7 lie 20 hexadecimal apart just as C9 and E9 do, so folding by that distance alone
    // would wrongly match these two signs.
    records.append(BuildNewAncillary("x\xF7"));
    EXPECT_EQ(NameDifferingOnlyInCase("x\xD7", records), std::nullopt) << "U+00D7 and U+00F7 are no letters";
}

}  // namespace
}  // namespace orvale
