// Picture files that are not what they seem: a FIFO, a folder, a link to a
// device, files far larger than a picture, pictures whose header claims far
// more than their file holds. The preview shows the placeholder for each
// (or the picture, when a good one lies at the start of a longer file), and
// neither reads nor allocates more than a 33 x 41 picture can need: both are
// counted, the reads by the file layer and the blocks by the decoder.
//
// The FIFO and device cases would hang the preview if it waited on them;
// their CTest TIMEOUT turns that into a failure. They are skipped under Wine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "image/preview_picture.h"
#include "image/tga_image.h"
#include "platform/files.h"
#include "support/case_name.h"
#include "support/system.h"
#include "support/temp_folder.h"
#include "tga_builder.h"

namespace orvale {
namespace {

namespace fs = std::filesystem;
using test::colourMapped;
using test::headerBytes;
using test::patternPixels;
using test::trueColour;

constexpr const char* kPicture = "data\\ui\\ancillaries\\a.tga";
constexpr std::size_t kReadLimit = TgaImage::maxFileBytesFor(kPreviewWidth, kPreviewHeight);
// The pixels of the largest picture the preview shows, and a colour map.
constexpr unsigned long long kAllocationLimit = 33ull * 41ull * 4ull + TgaImage::kPaletteSize;

// A file of `size` bytes starting with `start`, the rest a hole of zeros
// where the file system allows (it is never written out).
std::optional<std::string> sparseFile(const test::TempFolder& folder, const std::string& start,
                                      unsigned long long size)
{
    folder.write(kPicture, start);
    std::error_code ec;
    fs::resize_file(folder.file(kPicture), size, ec);
    if (ec) return "cannot make a file of " + std::to_string(size) + " bytes here";
    return std::nullopt;
}

std::optional<std::string> linkTo(const test::TempFolder& folder, const char* device)
{
    if (test::kOnWindows) return "no devices to link to under Windows";
    folder.write("data/ui/ancillaries/.keep", "");
    std::error_code ec;
    fs::create_symlink(device, folder.file(kPicture), ec);
    if (ec) return "no symbolic links here";
    return std::nullopt;
}

std::optional<std::string> fifo(const test::TempFolder& folder)
{
#ifdef _WIN32
    (void)folder;
    return "no FIFOs under Windows";
#else
    folder.write("data/ui/ancillaries/.keep", "");
    if (mkfifo(folder.file(kPicture).c_str(), 0600) != 0) return "cannot make a FIFO here";
    return std::nullopt;
#endif
}

// Run-length data of one pixel per packet, as long as `size` bytes allow.
std::string runsOfOnePixel(std::size_t size, int bytesPerPixel)
{
    std::string out;
    while (out.size() + 1 + static_cast<std::size_t>(bytesPerPixel) <= size) {
        out.push_back('\x80');
        out.append(static_cast<std::size_t>(bytesPerPixel), '\x11');
    }
    return out;
}

std::string header(int width, int height, int depth, int imageType)
{
    return headerBytes(trueColour(width, height, depth, 0, imageType));
}

struct PictureCase {
    const char* what;
    // Makes the picture file; a text is a reason to skip.
    std::function<std::optional<std::string>(const test::TempFolder&)> make;
    bool shown;  // the picture itself, else the placeholder
};

void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.what; }

class BadPictureFiles : public testing::TestWithParam<PictureCase> {};

TEST_P(BadPictureFiles, ShowTheirDefinedPictureWithinTheLimits)
{
    test::TempFolder folder;
    if (const auto skip = GetParam().make(folder)) GTEST_SKIP() << *skip;

    platform::resetBytesReadCount();
    resetTgaAllocationCount();
    const PreviewPicture picture = buildPreviewPicture(folder.path(), "a.tga");
    EXPECT_EQ(picture.isPlaceholder, !GetParam().shown);
    if (GetParam().shown) {
        EXPECT_GT(platform::bytesReadCount(), 0u);  // the count sees the reads
    } else {
        EXPECT_EQ(picture.bytes, placeholderPicture().bytes);
    }
    EXPECT_LE(platform::bytesReadCount(), kReadLimit);
    EXPECT_LE(tgaAllocationCount(), kAllocationLimit);
}

const std::string kGood = headerBytes(trueColour(33, 41, 32, 8)) + patternPixels(33, 41, 4);

INSTANTIATE_TEST_SUITE_P(
    Files, BadPictureFiles,
    testing::Values(
        PictureCase{"a good picture",
                    [](const test::TempFolder& f) {
                        f.write(kPicture, kGood);
                        return std::optional<std::string>();
                    },
                    true},
        PictureCase{"a good picture with a TGA 2.0 footer and a megabyte after it",
                    [](const test::TempFolder& f) {
                        const std::string footer = std::string(8, '\0') + "TRUEVISION-XFILE." + '\0';
                        f.write(kPicture, kGood + footer + std::string(1 << 20, 'x'));
                        return std::optional<std::string>();
                    },
                    true},
        PictureCase{"a FIFO", [](const test::TempFolder& f) { return fifo(f); }, false},
        PictureCase{"a link to dev zero", [](const test::TempFolder& f) { return linkTo(f, "/dev/zero"); }, false},
        PictureCase{"a folder",
                    [](const test::TempFolder& f) {
                        f.write("data/ui/ancillaries/a.tga/inside", "x");
                        return std::optional<std::string>();
                    },
                    false},
        PictureCase{"a file past the data file limit",
                    [](const test::TempFolder& f) {
                        return sparseFile(f, kGood, platform::kMaxDataFileSize + 1);
                    },
                    true},
        PictureCase{"a gigabyte of zeros",
                    [](const test::TempFolder& f) { return sparseFile(f, "", 1ull << 30); }, false},
        PictureCase{"a Git LFS pointer",
                    [](const test::TempFolder& f) {
                        f.write(kPicture,
                                "version https://git-lfs.github.com/spec/v1\n"
                                "oid sha256:4d7a214614ab2935c943f9e0ff69d22eadbb8f32b1258daaa5e2ca24d17e2393\n"
                                "size 5430\n");
                        return std::optional<std::string>();
                    },
                    false},
        PictureCase{"a run-length file of 42 MB claiming 32767 x 32767 x 32",
                    [](const test::TempFolder& f) {
                        return sparseFile(f, header(32767, 32767, 32, 10) + runsOfOnePixel(1 << 16, 4), 42ull << 20);
                    },
                    false},
        PictureCase{"a run-length file of 1 MB claiming 100 MB",
                    [](const test::TempFolder& f) {
                        f.write(kPicture, header(5120, 5120, 32, 10) + runsOfOnePixel(1 << 20, 4));
                        return std::optional<std::string>();
                    },
                    false},
        PictureCase{"an uncompressed file of 100 MB claiming 100 MB",
                    [](const test::TempFolder& f) { return sparseFile(f, header(5120, 5120, 32, 2), 100ull << 20); },
                    false},
        PictureCase{"a colour-mapped run-length file of 16 MB",
                    [](const test::TempFolder& f) {
                        const std::string start =
                            headerBytes(colourMapped(32767, 32767, 0, 9)) + test::testColourMap();
                        f.write(kPicture, start + runsOfOnePixel((16u << 20) - start.size(), 1));
                        return std::optional<std::string>();
                    },
                    false},
        PictureCase{"a 33 x 41 header over a cut-off run-length picture",
                    [](const test::TempFolder& f) {
                        f.write(kPicture, header(33, 41, 32, 10) + runsOfOnePixel(100, 4));
                        return std::optional<std::string>();
                    },
                    false}),
    test::CaseName{});

// The decoder on its own: a picture the limits do not allow is refused from
// its header, with nothing allocated; without limits, what it allocates is
// bounded by what the file can hold.
TEST(TgaLimitsTest, APictureBeyondTheLimitsIsRefusedBeforeAnythingIsAllocated)
{
    const std::string bytes = header(5120, 5120, 32, 10) + runsOfOnePixel(1 << 16, 4);
    TgaImage image;
    resetTgaAllocationCount();
    EXPECT_EQ(image.loadFromMemory(bytes, TgaLimits{bytes.size(), 33, 41}), TgaResult::Unsupported);
    EXPECT_EQ(tgaAllocationCount(), 0u);
    // What the header claims stays readable, for a caller that reports it.
    EXPECT_EQ(image.width(), 5120);
    EXPECT_EQ(image.height(), 5120);
    EXPECT_EQ(image.depth(), 32);

    // Without limits the data is too short for the picture: refused as well,
    // before the pixel block is made.
    EXPECT_EQ(image.loadFromMemory(bytes), TgaResult::BadData);
    EXPECT_EQ(tgaAllocationCount(), 0u);
}

TEST(TgaLimitsTest, OnlyTheFileLimitIsRead)
{
    test::TempFolder folder;
    folder.write(kPicture, kGood + std::string(100000, 'x'));
    platform::resetBytesReadCount();
    TgaImage image;
    EXPECT_EQ(image.load(folder.file(kPicture), TgaLimits{kReadLimit, 33, 41}), TgaResult::Ok);
    EXPECT_LE(platform::bytesReadCount(), kReadLimit);
    EXPECT_EQ(image.width(), 33);
}

TEST(TgaLimitsTest, TheLimitOfThePreviewHoldsTheWorstPictureItCanShow)
{
    // Every pixel its own packet at 32 bits, after the longest ID field.
    test::TgaHeader h = trueColour(33, 41, 32, 8, 10);
    h.idLength = 255;
    const std::string worst = headerBytes(h) + std::string(255, 'i') + runsOfOnePixel(33 * 41 * 5, 4);
    test::TempFolder folder;
    folder.write(kPicture, worst);
    EXPECT_LE(worst.size(), kReadLimit);
    EXPECT_FALSE(buildPreviewPicture(folder.path(), "a.tga").isPlaceholder);
}

}  // namespace
}  // namespace orvale
