#include "texts/descriptions_dialog_state.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "support/temp_folder.h"
#include "texts/test_helpers.h"

namespace orvale {
namespace {

using test::bytesOf;
using test::RecordingWindow;
using test::TempFolder;

const std::u16string kSeparator = u"\r\n\u00AC---------------\r\n\r\n";
constexpr std::string_view kFile = "data/text/export_ancillaries.txt";

class DescriptionsDialog : public testing::Test {
protected:
    void write(std::u16string_view text) { folder.write(kFile, bytesOf(text, true)); }
    [[nodiscard]] std::string fullPath() const { return folder.path() + "data\\text\\export_ancillaries.txt"; }

    TempFolder folder;
    RecordingWindow window;
};

TEST_F(DescriptionsDialog, MissingFileIsReportedAndNothingIsWritten)
{
    DescriptionsDialogState dialog(folder.path(), "X", "X_desc", "X_effects_desc");
    EXPECT_FALSE(dialog.Open(window));
    EXPECT_EQ(window.messages, std::vector<std::string>{"Error loading " + fullPath()});
    EXPECT_EQ(dialog.path(), fullPath());
    EXPECT_FALSE(folder.exists(kFile));
}

TEST_F(DescriptionsDialog, OpeningFillsTheSixFields)
{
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

TEST_F(DescriptionsDialog, SaveWithoutChangesMovesTheEntriesToTheEnd)
{
    write(u"{X} n\r\n\r\n{Xd}\r\nd\r\n\r\n{Y} y\r\n");
    DescriptionsDialogState dialog(folder.path(), "X", "Xd", "Xe");
    ASSERT_TRUE(dialog.Open(window));
    ASSERT_TRUE(dialog.Save(window));
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(folder.read(kFile),
              bytesOf(u"{Y} y\r\n" + kSeparator + u"{X} n\r\n\r\n{Xd}\r\nd\r\n\r\n{Xe}\r\n\r\n", true));
}

TEST_F(DescriptionsDialog, TextsBeyondLatin1AreSavedAgainUnchanged)
{
    const std::u16string desc = u"\u201CWait\u2026 it\u2019s \U0001F600\u201D";
    write(u"{X} Caf\u00E9 \u2026\r\n{Xd}\r\n" + desc + u"\r\n{Xe}\r\n\u2019\r\n");
    DescriptionsDialogState first(folder.path(), "X", "Xd", "Xe");
    ASSERT_TRUE(first.Open(window));
    ASSERT_TRUE(first.Save(window));

    DescriptionsDialogState second(folder.path(), "X", "Xd", "Xe");
    ASSERT_TRUE(second.Open(window));
    EXPECT_EQ(second.fields().nameText, u"Caf\u00E9 \u2026");
    EXPECT_EQ(second.fields().descriptionText, desc);
    EXPECT_EQ(second.fields().effectsText, u"\u2019");
}

TEST_F(DescriptionsDialog, EditedTextsAreWrittenAndLineBreaksBecomeCrLf)
{
    write(u"{Y} y\r\n");
    DescriptionsDialogState dialog(folder.path(), "X", "Xd", "Xe");
    ASSERT_TRUE(dialog.Open(window));
    dialog.fields().nameText = u"Name";
    dialog.fields().descriptionText = u"one\ntwo\r\nthree\rfour";
    dialog.fields().effectsText = u"fx";
    ASSERT_TRUE(dialog.Save(window));
    EXPECT_EQ(folder.read(kFile),
              bytesOf(u"{Y} y\r\n" + kSeparator +
                          u"{X} Name\r\n\r\n{Xd}\r\none\r\ntwo\r\nthree\r\nfour\r\n\r\n{Xe}\r\nfx\r\n",
                      true));

    DescriptionsDialogState again(folder.path(), "X", "Xd", "Xe");
    ASSERT_TRUE(again.Open(window));
    EXPECT_EQ(again.fields().descriptionText, u"one") << "only the first line is read back";
}

TEST_F(DescriptionsDialog, SaveCutsTextsToTheirFieldsWithoutSplittingASurrogatePair)
{
    write(u"");
    DescriptionsDialogState dialog(folder.path(), "X", "Xd", "Xe");
    ASSERT_TRUE(dialog.Open(window));
    dialog.fields().nameText = std::u16string(61, u'n') + u"\U0001F600";  // the pair would be units 62 and 63
    dialog.fields().descriptionText = std::u16string(300, u'd');
    dialog.fields().effectsText = std::u16string(254, u'e');
    ASSERT_TRUE(dialog.Save(window));

    DescriptionsDialogState again(folder.path(), "X", "Xd", "Xe");
    ASSERT_TRUE(again.Open(window));
    EXPECT_EQ(again.fields().nameText, std::u16string(61, u'n'));
    EXPECT_EQ(again.fields().descriptionText, std::u16string(254, u'd'));
    EXPECT_EQ(again.fields().effectsText, std::u16string(254, u'e'));
}

TEST_F(DescriptionsDialog, LongTextsInTheFileShowWhatSaveWouldWrite)
{
    write(u"{X} " + std::u16string(70, u'n') + u"\r\n{Xd}\r\n" + std::u16string(300, u'd') + u"\r\n");
    DescriptionsDialogState dialog(folder.path(), "X", "Xd", "Xe");
    ASSERT_TRUE(dialog.Open(window));
    EXPECT_EQ(dialog.fields().nameText.size(), DescriptionsDialogState::kMaxNameTextUnits);
    EXPECT_EQ(dialog.fields().descriptionText.size(), DescriptionsDialogState::kMaxTextUnits);
}

TEST_F(DescriptionsDialog, KeyNamesFromTheMainWindowAreTakenUpTo254Characters)
{
    write(u"");
    const std::string longKey(300, 'k');
    DescriptionsDialogState dialog(folder.path(), "X", longKey, "Xe");
    ASSERT_TRUE(dialog.Open(window));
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
    const bool saved = dialog.Save(window);
    platform::clearFaultPlan();
    EXPECT_FALSE(saved);
    EXPECT_EQ(window.messages, std::vector<std::string>{"Failed to save, could not open file " + fullPath()});
    EXPECT_EQ(folder.read(kFile), before);
}

TEST(CutToUnits, KeepsWholeSurrogatePairs)
{
    EXPECT_EQ(cutToUnits(u"abc", 5), u"abc");
    EXPECT_EQ(cutToUnits(u"abc", 2), u"ab");
    EXPECT_EQ(cutToUnits(u"a\U0001F600", 2), u"a");
    EXPECT_EQ(cutToUnits(u"a\U0001F600", 3), u"a\U0001F600");
    EXPECT_EQ(cutToUnits(u"abc", 0), u"");
}

}  // namespace
}  // namespace orvale
