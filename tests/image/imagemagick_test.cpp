// The decoder against an independent TGA encoder: pictures written by
// ImageMagick's convert in each form it writes, read back pixel for pixel
// against convert's own reading of the same file. Skipped where convert is
// not installed (and on Windows builds).
#include "image/tga_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace orvale {
namespace {

#ifndef _WIN32
std::string quoted(const std::string& s)
{
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// The real ImageMagick 6 convert (not a wrapper of the same name elsewhere on the path).
std::string findConvert()
{
    for (const char* candidate : {"/usr/bin/convert-im6.q16", "/usr/bin/convert-im6", "/usr/bin/convert"}) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(candidate, ec)) continue;
        if (run(std::string(candidate) + " -version | grep -q ImageMagick")) return candidate;
    }
    return {};
}
#else
std::string findConvert() { return {}; }
bool run(const std::string&) { return false; }
std::string quoted(const std::string& s) { return s; }
#endif

std::string asString(std::span<const std::uint8_t> bytes)
{
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

constexpr int kWidth = 33;
constexpr int kHeight = 41;

// A picture with long runs (left part of each row) and varied pixels (the
// rest), so that run-length output holds both kinds of packet.
std::string sourcePixels(int channels)
{
    std::string out;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool flat = x < 14 || (y % 5 == 0);
            const int v = flat ? (y / 3) * 17 : x * 7 + y * 13;
            out.push_back(static_cast<char>(v & 0xFF));
            out.push_back(static_cast<char>((v * 3 + 40) & 0xFF));
            out.push_back(static_cast<char>((255 - v) & 0xFF));
            if (channels == 4) out.push_back(static_cast<char>(16 + (flat ? 200 : (x * 5 + y) % 240)));
        }
    return out;
}

// 256 distinct colours, each pixel one of them.
std::string paletteSourcePixels()
{
    std::string out;
    for (int i = 0; i < kWidth * kHeight; ++i) {
        const int c = (i / 3) % 256;
        out.push_back(static_cast<char>(c));
        out.push_back(static_cast<char>((c * 7) & 0xFF));
        out.push_back(static_cast<char>(255 - c));
    }
    return out;
}

struct EncoderCase {
    const char* name;
    const char* type;    // -type
    bool runLength;      // -compress RLE
    const char* orient;  // -orient, or "" for the encoder's default
    int expectImageType;
    int expectDepth;
    TgaResult expected;
};

void PrintTo(const EncoderCase& c, std::ostream* os) { *os << c.name; }

class ImageMagickTga : public ::testing::TestWithParam<EncoderCase> {};

TEST_P(ImageMagickTga, DecodesLikeTheEncodersOwnReading)
{
    const std::string convert = findConvert();
    if (convert.empty()) GTEST_SKIP() << "ImageMagick convert not available";
    const EncoderCase& c = GetParam();
    const bool palette = std::string(c.type) == "Palette";
    const int channels = std::string(c.type) == "TrueColorAlpha" ? 4 : 3;
    const char* raw = channels == 4 ? "rgba" : "rgb";

    test::TempFolder folder;
    const std::string source = palette ? paletteSourcePixels() : sourcePixels(channels);
    folder.write("source.raw", source);
    const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    std::string encode = quoted(convert) + " -size " + size + " -depth 8 " + raw + ":" + quoted(folder.file("source.raw")) +
                         " -type " + c.type + (c.runLength ? " -compress RLE" : " -compress None");
    if (*c.orient) encode += std::string(" -orient ") + c.orient;
    encode += " " + quoted("tga:" + folder.file("out.tga"));
    ASSERT_TRUE(run(encode)) << encode;
    // The encoder's own reading, rows put top first by the orientation it recorded.
    const std::string dump = quoted(convert) + " " + quoted("tga:" + folder.file("out.tga")) + " -auto-orient -depth 8 " +
                             raw + ":" + quoted(folder.file("reference.raw"));
    ASSERT_TRUE(run(dump)) << dump;

    const std::string tga = folder.read("out.tga");
    ASSERT_GE(tga.size(), 18u);
    ASSERT_EQ(static_cast<unsigned char>(tga[2]), c.expectImageType);
    ASSERT_EQ(static_cast<unsigned char>(tga[16]), c.expectDepth);
    const std::string reference = folder.read("reference.raw");
    ASSERT_EQ(reference.size(), source.size());
    if (std::string(c.orient) == "TopLeft") {
        EXPECT_EQ(reference, source);  // the reference reads the picture as it was given
    }

    TgaImage image;
    const TgaResult result = image.load(folder.file("out.tga"));
    ASSERT_EQ(toString(result), std::string(toString(c.expected))) << "descriptor " << int(tga[17]);
    if (result != TgaResult::Ok) return;
    ASSERT_EQ(image.width(), kWidth);
    ASSERT_EQ(image.height(), kHeight);
    if (palette) {
        ASSERT_EQ(image.depth(), 8);
        std::string applied;
        for (std::uint8_t index : image.pixels())
            applied += asString(image.palette().subspan(std::size_t{index} * 3, 3));
        EXPECT_EQ(applied, reference);
    } else {
        ASSERT_EQ(image.depth(), channels * 8);
        EXPECT_EQ(asString(image.pixels()), reference);
    }
}

const EncoderCase kEncoderCases[] = {
    {"Raw24", "TrueColor", false, "", 2, 24, TgaResult::Ok},
    {"Raw24BottomLeft", "TrueColor", false, "BottomLeft", 2, 24, TgaResult::Ok},
    {"Raw24TopLeft", "TrueColor", false, "TopLeft", 2, 24, TgaResult::Ok},
    {"Rle24", "TrueColor", true, "", 10, 24, TgaResult::Ok},
    {"Rle24TopLeft", "TrueColor", true, "TopLeft", 10, 24, TgaResult::Ok},
    {"Raw32", "TrueColorAlpha", false, "", 2, 32, TgaResult::Ok},
    {"Rle32", "TrueColorAlpha", true, "", 10, 32, TgaResult::Ok},
    // Top row first with 8 alpha bits is descriptor 40, outside what we read.
    {"Raw32TopLeft", "TrueColorAlpha", false, "TopLeft", 2, 32, TgaResult::Unsupported},
    {"Rle32TopLeft", "TrueColorAlpha", true, "TopLeft", 10, 32, TgaResult::Unsupported},
    {"RawColourMapped", "Palette", false, "", 1, 8, TgaResult::Ok},
    {"RawColourMappedTopLeft", "Palette", false, "TopLeft", 1, 8, TgaResult::Ok},
    {"RleColourMapped", "Palette", true, "", 9, 8, TgaResult::Ok},
};

INSTANTIATE_TEST_SUITE_P(Encoder, ImageMagickTga, ::testing::ValuesIn(kEncoderCases),
                         [](const ::testing::TestParamInfo<EncoderCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace orvale
