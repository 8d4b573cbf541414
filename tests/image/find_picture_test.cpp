/*
 * Runs FindPicture on an EditorSession with a scripted FakeWindow and a temporary game folder. A
 * test sets chosenFile, calls FindPicture, then compares the panel's text box and the working
 * copy, which both start as "old.tga". What the preview would draw is read through
 * buildPreviewPicture(session), which follows the working copy and not the box.
 */
#include "image/find_picture.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_window.h"
#include "support/temp_folder.h"
#include "tga_builder.h"

namespace orvale {
namespace {

class FindPictureTest : public ::testing::Test {
protected:
    FindPictureTest() : session(window, folder.path())
    {
        session.gameFolder().setText(folder.path());
        // Box and working copy start from the same name, so a test can tell which of them a call
        // has changed.
        session.panel().image = "old.tga";
        session.workingCopy().image = "old.tga";
    }

    void putPicture(const std::string& name, int blue)
    {
        // Each of the 4059 bytes has the same value, so row order cannot matter and byte 0 of any
        // pixel identifies the picture.
        const std::string pixels(33 * 41 * 3, static_cast<char>(blue));
        folder.write("data\\ui\\ancillaries\\" + name, test::headerBytes(test::trueColour(33, 41, 24)) + pixels);
    }

    // Folder and window stay above session: members are built in this order, and session is
    // constructed from both.
    test::TempFolder folder;
    test::FakeWindow window;
    EditorSession session;
};

TEST_F(FindPictureTest, CancelChangesNothing)
{
    EXPECT_FALSE(FindPicture(session));
    ASSERT_EQ(window.requests.size(), 1u);
    EXPECT_EQ(window.requests[0].title, "Locate Picture");
    EXPECT_EQ(window.requests[0].filterName, "TGA Files (*.tga)");
    EXPECT_EQ(window.requests[0].pattern, "*.tga");
    EXPECT_EQ(window.requests[0].startFolder, folder.path() + "data\\ui\\ancillaries\\");
    EXPECT_EQ(window.requests[0].defaultExtension, "tga");
    EXPECT_EQ(session.panel().image, "old.tga");
    EXPECT_EQ(session.workspace().workingCopy.image, "old.tga");
    EXPECT_EQ(window.repaints, 0);
}

TEST_F(FindPictureTest, ChoiceStoresTheFileNameAndRepaintsAfterwards)
{
    putPicture("monk.tga", 0x40);
    window.chosenFile = "/somewhere/else/entirely/monk.tga";
    std::string imageAtRepaint;
    std::string boxAtRepaint;
    bool placeholderAtRepaint = true;
    // This runs inside FindPicture, at the moment of the repaint. A repaint asked for before the
    // name is stored would record "old.tga" here, and placeholderAtRepaint stays true if no
    // repaint comes.
    window.onRepaint = [&] {
        imageAtRepaint = session.workspace().workingCopy.image.str();
        boxAtRepaint = session.panel().image;
        placeholderAtRepaint = buildPreviewPicture(session).isPlaceholder;
    };
    EXPECT_TRUE(FindPicture(session));
    EXPECT_EQ(session.panel().image, "monk.tga");
    EXPECT_EQ(session.workspace().workingCopy.image, "monk.tga");
    EXPECT_EQ(window.repaints, 1);
    EXPECT_EQ(imageAtRepaint, "monk.tga");
    EXPECT_EQ(boxAtRepaint, "monk.tga");
    // The preview shows the picture folder's file of that name.
    EXPECT_FALSE(placeholderAtRepaint);
    EXPECT_EQ(buildPreviewPicture(session).pixel(0, 0)[0], 0x40);
}

TEST_F(FindPictureTest, ChosenNameMissingFromThePictureFolderShowsThePlaceholder)
{
    window.chosenFile = "D:\\pictures\\absent.tga";
    EXPECT_TRUE(FindPicture(session));
    EXPECT_EQ(session.workspace().workingCopy.image, "absent.tga");
    EXPECT_TRUE(buildPreviewPicture(session).isPlaceholder);
}

TEST_F(FindPictureTest, LongNamesAreCutTo63Characters)
{
    // The name has 84 characters, so the cut at 63 drops the extension along with the last 17
    // letters.
    window.chosenFile = "C:\\x\\" + std::string(80, 'a') + ".tga";
    EXPECT_TRUE(FindPicture(session));
    EXPECT_EQ(session.workspace().workingCopy.image, std::string(63, 'a'));
    EXPECT_EQ(session.panel().image, std::string(63, 'a'));
}

TEST_F(FindPictureTest, TypedImageNameDoesNotChangeThePreview)
{
    putPicture("old.tga", 0x10);
    putPicture("typed.tga", 0x20);
    session.panel().image = "typed.tga";  // typed into the box, not chosen
    EXPECT_EQ(buildPreviewPicture(session).pixel(0, 0)[0], 0x10);
    // The box already holds this name, so the change from 0x10 to 0x20 can come only from the
    // working copy.
    window.chosenFile = "typed.tga";
    EXPECT_TRUE(FindPicture(session));
    EXPECT_EQ(buildPreviewPicture(session).pixel(0, 0)[0], 0x20);
}

}  // namespace
}  // namespace orvale
