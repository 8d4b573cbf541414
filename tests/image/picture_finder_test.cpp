/*
 * Checks the way from game folder to image name in pieces: the dialog request, the name taken from
 * a chosen path, and choosePicture, which does both with FakeWindow answering for the dialog.
 */
#include "image/picture_finder.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_window.h"

namespace orvale {
namespace {

TEST(PictureOpenRequest, AsksForATgaFileInThePictureFolder)
{
    const OpenFileRequest r = pictureOpenRequest("C:\\Games\\RTW\\");
    EXPECT_EQ(r.title, "Locate Picture");
    EXPECT_EQ(r.filterName, "TGA Files (*.tga)");
    EXPECT_EQ(r.pattern, "*.tga");
    EXPECT_EQ(r.startFolder, "C:\\Games\\RTW\\data\\ui\\ancillaries\\");
    EXPECT_EQ(r.defaultExtension, "tga");
}

TEST(ChosenPictureName, KeepsTheFileNameOnly)
{
    struct Case {
        const char* path;
        std::string expected;
    };
    const std::string long70(70, 'n');
    // Both kinds of slash end a folder part, even mixed in one path. The extension keeps its case,
    // a missing one is not added, and an empty path gives an empty name.
    const Case cases[] = {
        {"C:\\Games\\RTW\\data\\ui\\ancillaries\\priest.tga", "priest.tga"},
        {"/home/u/pictures/Other Folder/scribe.TGA", "scribe.TGA"},
        {"D:\\mixed/sep\\last.tga", "last.tga"},
        {"plain.tga", "plain.tga"},
        {"noextension", "noextension"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(chosenPictureName(c.path).str(), c.expected) << c.path;
    // Longer names are cut to the 63 characters an image name holds.
    EXPECT_EQ(chosenPictureName("C:\\x\\" + long70 + ".tga").str(), std::string(63, 'n'));
}

TEST(ChoosePicture, CancelGivesNothing)
{
    test::FakeWindow window;
    // chosenFile is unset, which the fake window returns as Cancel. The result is then an empty
    // optional, not an empty name.
    EXPECT_FALSE(choosePicture("G:\\", window).has_value());
    ASSERT_EQ(window.requests.size(), 1u);
    EXPECT_EQ(window.requests[0].startFolder, "G:\\data\\ui\\ancillaries\\");
    EXPECT_EQ(window.repaints, 0);
}

TEST(ChoosePicture, ChoiceInAnotherFolderGivesItsNameOnly)
{
    test::FakeWindow window;
    window.chosenFile = "E:\\elsewhere\\pictures\\monk.tga";
    const auto name = choosePicture("G:\\", window);
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(name->str(), "monk.tga");
}

}  // namespace
}  // namespace orvale
