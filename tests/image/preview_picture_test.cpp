/*
 * Writes small TGA files into a temporary picture folder, builds the preview from them by name and
 * compares it pixel by pixel with the bytes written. The result is a 33 x 41 block of four bytes
 * per pixel, top row first. A name or file that cannot be shown gives the fixed placeholder
 * instead of an error, so most refusals are checked by comparing with placeholderPicture().
 */
#include "image/preview_picture.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_folder.h"
#include "tga_builder.h"

namespace orvale {
namespace {

using test::colourMapped;
using test::headerBytes;
using test::patternPixels;
using test::trueColour;

// The picture folder as it lies on disk, in the game's own lower case.
constexpr const char* kFolder = "data\\ui\\ancillaries\\";

std::string tga(const test::TgaHeader& h, const std::string& pixels) { return headerBytes(h) + pixels; }

// Compares the bytes and ignores the picture's own flag, so that a test can check the flag and the
// content separately.
bool isPlaceholder(const PreviewPicture& picture) { return picture.bytes == placeholderPicture().bytes; }

class PreviewPictureTest : public ::testing::Test {
protected:
    void put(const std::string& name, const std::string& bytes) { folder.write(std::string(kFolder) + name, bytes); }
    PreviewPicture build(std::string_view image) { return buildPreviewPicture(folder.path(), image); }

    test::TempFolder folder;
};

TEST(PlaceholderPicture, IsBlackLetteringOnWhite)
{
    const PreviewPicture& p = placeholderPicture();
    EXPECT_TRUE(p.isPlaceholder);
    // 33 x 41 pixels of 4 bytes.
    EXPECT_EQ(p.bytes.size(), 5412u);
    int black = 0;
    int white = 0;
    for (int y = 0; y < kPreviewHeight; ++y)
        for (int x = 0; x < kPreviewWidth; ++x) {
            const std::uint8_t* px = p.pixel(x, y);
            ASSERT_EQ(px[0], px[1]);
            ASSERT_EQ(px[1], px[2]);
            // With no grey allowed, black and white together count all 1353 pixels.
            ASSERT_TRUE(px[0] == 0 || px[0] == 255) << x << "," << y;
            (px[0] == 0 ? black : white) += 1;
        }
    EXPECT_GT(black, 100);  // lettering of two lines
    EXPECT_GT(white, black);
    // The corners are ground.
    EXPECT_EQ(p.pixel(0, 0)[0], 255);
    EXPECT_EQ(p.pixel(kPreviewWidth - 1, kPreviewHeight - 1)[0], 255);
}

TEST(PreviewPicturePath, JoinsWithNothingBetween)
{
    // The game folder has to bring its own closing separator, since none is added.
    EXPECT_EQ(previewPicturePath("C:\\Games\\RTW\\", "a.tga"), "C:\\Games\\RTW\\DATA\\UI\\ANCILLARIES\\a.tga");
}

TEST(PictureFileName, RefusesEmptyAndPathLikeNames)
{
    struct Case {
        const char* name;
        bool ok;
    };
    // "a..tga" has no separator and is still refused: two dots in a row count as path-like even
    // inside a name. A single dot is fine, and so is a name without an extension.
    const Case cases[] = {
        {"a.tga", true},         {"ancillary_priest.TGA", true}, {"x", true},        {"", false},
        {"..", false},           {"..\\a.tga", false},           {"../a.tga", false}, {"sub\\a.tga", false},
        {"sub/a.tga", false},    {"a..tga", false},              {"\\a.tga", false},  {"C:\\a.tga", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isPictureFileName(c.name), c.ok) << c.name;
}

TEST_F(PreviewPictureTest, EmptyImageShowsThePlaceholder)
{
    const PreviewPicture p = build("");
    EXPECT_TRUE(p.isPlaceholder);
    EXPECT_TRUE(isPlaceholder(p));
}

TEST_F(PreviewPictureTest, ThirtyTwoBitPictureStoredBottomFirstShowsUprightInTheFilesColours)
{
    const std::string pixels = patternPixels(33, 41, 4);
    put("a.tga", tga(trueColour(33, 41, 32, 8), pixels));
    const PreviewPicture p = build("a.tga");
    ASSERT_FALSE(p.isPlaceholder);
    for (int y = 0; y < kPreviewHeight; ++y)
        for (int x = 0; x < kPreviewWidth; ++x) {
            // The file holds the bottom row first, so preview row 0 is file row 40 and pixel (0,
            // 0) starts at byte 40 * 33 * 4 = 5280. The four bytes are compared in file order,
            // with no swap of blue and red.
            const std::size_t at = (static_cast<std::size_t>(kPreviewHeight - 1 - y) * 33 + static_cast<std::size_t>(x)) * 4;
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(p.pixel(x, y)[c], static_cast<std::uint8_t>(pixels[at + static_cast<std::size_t>(c)]))
                    << x << "," << y << " byte " << c;
        }
}

TEST_F(PreviewPictureTest, TwentyFourBitPictureIsWidenedWithA255FourthByte)
{
    struct Case {
        int descriptor;
        int imageType;
    };
    // Descriptor 0 stores the bottom row first; 32 is bit 0x20, top row first.
    for (const Case c : {Case{0, 2}, Case{32, 2}}) {
        // The descriptor also serves as the seed, so the two rounds write different pixels under
        // the same name and a result left from the first round would fail the second.
        const std::string pixels = patternPixels(33, 41, 3, c.descriptor);
        put("b.tga", tga(trueColour(33, 41, 24, c.descriptor, c.imageType), pixels));
        const PreviewPicture p = build("b.tga");
        ASSERT_FALSE(p.isPlaceholder) << c.descriptor;
        const bool bottomFirst = (c.descriptor & 0x20) == 0;
        for (int y = 0; y < kPreviewHeight; ++y)
            for (int x = 0; x < kPreviewWidth; ++x) {
                // Both storage orders must come out upright: preview row 0 is file row 40 when the
                // bottom row is first, and file row 0 otherwise.
                const int fileRow = bottomFirst ? kPreviewHeight - 1 - y : y;
                const std::size_t at = (static_cast<std::size_t>(fileRow) * 33 + static_cast<std::size_t>(x)) * 3;
                const std::uint8_t* px = p.pixel(x, y);
                ASSERT_EQ(px[0], static_cast<std::uint8_t>(pixels[at + 0]));
                ASSERT_EQ(px[1], static_cast<std::uint8_t>(pixels[at + 1]));
                ASSERT_EQ(px[2], static_cast<std::uint8_t>(pixels[at + 2]));
                ASSERT_EQ(px[3], 255);
            }
    }
}

TEST_F(PreviewPictureTest, RunLengthPictureIsShown)
{
    // 1353 pixels of one colour in packets of at most 128.
    std::string data;
    for (int left = 33 * 41; left > 0; left -= 128) {
        const int n = left < 128 ? left : 128;
        // A run packet starts with 128 plus its count less one, which is 127 + n. The 1353 pixels
        // make ten packets of 128 with first byte 255, then one of 73 with first byte 200.
        data += test::bytesOf({127 + n, 10, 20, 30, 40});
    }
    put("r.tga", tga(trueColour(33, 41, 32, 8, 10), data));
    const PreviewPicture p = build("r.tga");
    ASSERT_FALSE(p.isPlaceholder);
    EXPECT_EQ(p.pixel(32, 40)[0], 10);
    EXPECT_EQ(p.pixel(32, 40)[2], 30);
    EXPECT_EQ(p.pixel(32, 40)[3], 40);
}

TEST_F(PreviewPictureTest, UnsuitablePicturesShowThePlaceholder)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Sizes must match exactly: one column more or one row less is refused, not cropped or padded.
    // "cut.tga" has 5411 of the 5412 pixel bytes its header calls for, and "top40.tga" combines
    // top row first (32) with 8 alpha bits (8). "notatga.tga" is shorter than the 18-byte header.
    const Case cases[] = {
        {"wide.tga", tga(trueColour(34, 41, 32), patternPixels(34, 41, 4))},
        {"short.tga", tga(trueColour(33, 40, 24), patternPixels(33, 40, 3))},
        {"small.tga", tga(trueColour(1, 1, 24), patternPixels(1, 1, 3))},
        {"mapped.tga", tga(colourMapped(33, 41), test::testColourMap() + patternPixels(33, 41, 1))},
        {"sixteen.tga", tga(trueColour(33, 41, 16), patternPixels(33, 41, 2))},
        {"cut.tga", tga(trueColour(33, 41, 32), patternPixels(33, 41, 4).substr(1))},
        {"top40.tga", tga(trueColour(33, 41, 32, 40), patternPixels(33, 41, 4))},
        {"notatga.tga", "hello"},
    };
    for (const Case& c : cases) {
        put(c.name, c.bytes);
        const PreviewPicture p = build(c.name);
        EXPECT_TRUE(p.isPlaceholder) << c.name;
        EXPECT_TRUE(isPlaceholder(p)) << c.name;
    }
}

TEST_F(PreviewPictureTest, MissingFileShowsThePlaceholder)
{
    EXPECT_TRUE(isPlaceholder(build("missing.tga")));
    // No picture folder at all.
    EXPECT_TRUE(isPlaceholder(buildPreviewPicture(folder.path() + "nowhere\\", "a.tga")));
}

TEST_F(PreviewPictureTest, PathLikeNamesOpenNothingOutsideThePictureFolder)
{
    // The picture has the right size and a readable form, so a placeholder below means that the
    // name was refused, not that the file was unsuitable.
    const std::string good = tga(trueColour(33, 41, 32, 32), patternPixels(33, 41, 4));
    // Valid pictures wherever a path-like name could lead.
    folder.write("data\\ui\\outside.tga", good);
    // This also makes the picture folder exist, so the names with ".." have a real folder to climb
    // out of.
    folder.write("data\\ui\\ancillaries\\sub\\inside.tga", good);
    folder.write("top.tga", good);
    for (const char* name : {"..\\outside.tga", "../outside.tga", "sub\\inside.tga", "sub/inside.tga",
                             "..\\..\\..\\top.tga", "../../../top.tga"}) {
        EXPECT_TRUE(isPlaceholder(build(name))) << name;
    }
}

TEST_F(PreviewPictureTest, EveryBuildReadsTheFileAnew)
{
    // Both versions have the same name and the same length, so a picture kept from the first build
    // would still show 0x11 after the second write.
    put("c.tga", tga(trueColour(33, 41, 24, 32), std::string(33 * 41 * 3, '\x11')));
    EXPECT_EQ(build("c.tga").pixel(0, 0)[0], 0x11);
    put("c.tga", tga(trueColour(33, 41, 24, 32), std::string(33 * 41 * 3, '\x22')));
    EXPECT_EQ(build("c.tga").pixel(0, 0)[0], 0x22);
}

}  // namespace
}  // namespace orvale
