/*
 * Checks TgaImage against TGA files put together in memory. A table of cases sends each byte
 * string through loadFromMemory and compares the result; where that is Ok, size, pixels and
 * palette are compared with values worked out from the file's own header bytes and its
 * uncompressed pixels. Single tests then cover exact byte positions, the palette, swapRedBlue,
 * loading from disk, reuse after a failure and running out of memory. The out-of-memory tests
 * share one global threshold with the replaced operator new, so they set it only around a single
 * load, by means of a scope guard.
 */
#include "image/tga_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "tga_builder.h"

// Allocation failure on demand: while gFailFrom is set, every allocation of
// at least that many bytes fails. Replacing the global operator new is the
// only way to reach the decoder's out-of-memory paths without a huge file.
namespace {
// Zero switches the failures off; another value is the size in bytes from which operator new
// throws. The threshold holds for the whole process, so anything large allocated while it is set
// fails too, test code included.
std::size_t gFailFrom = 0;
}

// The library's array and nothrow forms of new forward to this one, so the buffers of strings,
// vectors and arrays all meet the threshold without replacements of their own.
void* operator new(std::size_t n)
{
    // Tested before malloc is called, so nothing has been taken when it throws, and the caller
    // sees the same exception as in a real shortage.
    if (gFailFrom != 0 && n >= gFailFrom) throw std::bad_alloc();
    // malloc(0) may return null, which would look like a failure here. Asking for one byte gives a
    // zero-sized request a valid pointer of its own.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Not inlined: where the replacement is visible to its callers (MinGW), GCC
// would see free() on memory from new and refuse it (-Wmismatched-new-delete).
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
// The compiler may choose the sized form when it knows the type, so both forms have to hand the
// block to free(), matching the malloc above. The size is not needed for that.
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace orvale {
namespace {

using test::bytesOf;
using test::colourMapped;
using test::headerBytes;
using test::patternPixels;
using test::TgaHeader;
using test::trueColour;

// Sets the threshold for the length of a scope. The destructor clears it even when an exception or
// a failed ASSERT leaves the scope early, so later tests can allocate again. Guards do not nest:
// the inner one ends by setting zero, not the outer value.
struct FailAllocationsFrom {
    explicit FailAllocationsFrom(std::size_t n) { gFailFrom = n; }
    ~FailAllocationsFrom() { gFailFrom = 0; }
    // The destructor of a copy would clear the threshold while the first guard is still in scope.
    FailAllocationsFrom(const FailAllocationsFrom&) = delete;
    FailAllocationsFrom& operator=(const FailAllocationsFrom&) = delete;
};

// Joins the header and whatever follows it: id field, colour map and pixel data, in that order.
// Nothing is checked against the header, so a case can describe a file that is too short or
// contradicts itself.
std::string file(const TgaHeader& h, const std::string& rest = {}) { return headerBytes(h) + rest; }

// Works on a copy of the header and returns it, so that a change can be written inside a table
// row.
TgaHeader withMapType(TgaHeader h, int mapType)
{
    h.colourMapType = static_cast<std::uint8_t>(mapType);
    return h;
}

// The type is narrowed to the header's single byte. 128 and 255 survive that as bytes with the
// high bit set, which a signed reading takes for -128 and -1.
TgaHeader withImageType(TgaHeader h, int type)
{
    h.imageType = static_cast<std::uint8_t>(type);
    return h;
}

// What the decoder should produce from uncompressed pixels in file order:
// rows top first, and red and blue exchanged for true-colour pictures.
std::string expectedPixels(const std::string& filePixels, int width, int height, int bytesPerPixel,
                           int descriptor, bool trueColourPicture)
{
    std::string out = filePixels;
    // Index pixels have no channels to exchange, so they are left as they are. With four bytes the
    // fourth keeps its place: 1, 2, 3, 200 becomes 3, 2, 1, 200.
    if (trueColourPicture && bytesPerPixel >= 3)
        for (std::size_t i = 0; i + 2 < out.size(); i += static_cast<std::size_t>(bytesPerPixel))
            std::swap(out[i], out[i + 2]);
    // Bit 0x20 set means that the file already has its top row first. Descriptors 0, 8 and 16
    // leave it clear and so turn the rows over, while 32 does not.
    if ((descriptor & 0x20) == 0) {
        const std::size_t row = static_cast<std::size_t>(width * bytesPerPixel);
        std::string flipped;
        // y has to be signed, or the test against zero would never end the loop. For 3 by 2 pixels
        // of 3 bytes a row is 9 bytes, and the rows starting at 9 and then 0 are appended.
        for (int y = height - 1; y >= 0; --y) flipped += out.substr(static_cast<std::size_t>(y) * row, row);
        out = flipped;
    }
    return out;
}

// The length is passed explicitly because pixel bytes may be zero, which would end a string built
// from the pointer alone.
std::string asString(std::span<const std::uint8_t> bytes)
{
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// One row of the table. filePixels is looked at only when the load gives Ok, so rows that expect a
// failure leave it out. The name becomes part of the test's name, so it must be unique and consist
// of letters, digits and underscores.
struct DecodeCase {
    const char* name;
    std::string bytes;
    TgaResult expected;
    // For Ok: the picture's pixels uncompressed, in the file's row and byte order.
    std::string filePixels = {};
};

// googletest finds this through the argument's namespace when it prints a parameter. Without it
// the failure text would show the raw bytes of the struct.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

// Pixels of 3 bytes, file order (blue, green, red).
const std::string A = bytesOf({1, 2, 3});
const std::string B = bytesOf({4, 5, 6});
const std::string C = bytesOf({7, 8, 9});
const std::string D = bytesOf({10, 11, 12});

// Gives the expanded form of a run, so a case can state a repeated pixel without writing it out. A
// count of zero gives an empty string.
std::string times(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The run-length rows rest on the packet's first byte: from 128 up, the one pixel after it is
// repeated value - 127 times; below that, value + 1 separate pixels follow. So 131 and one pixel
// give four pixels, 255 gives 128, and 2 is followed by three pixels.
std::vector<DecodeCase> decodeCases()
{
    const std::string map = test::testColourMap();
    // Width and height differ, so mixing them up shows in the result. At 4 bytes a pixel the
    // picture takes 33 * 41 * 4 = 5412 bytes.
    const std::string p33x41x32 = patternPixels(33, 41, 4);
    const std::string p3x2x24 = patternPixels(3, 2, 3);
    // Indexes from both ends of the range; 253 to 255 have the high bit set.
    const std::string idx3x2 = bytesOf({0, 1, 2, 253, 254, 255});
    TgaHeader withId = trueColour(3, 2, 24);
    // The five bytes stand between header and pixels and have to be counted. With one pixel byte
    // missing, 5 + 17 = 22 bytes follow the header, more than the 18 the pixels need, yet the file
    // is still too short.
    withId.idLength = 5;
    TgaHeader origins = trueColour(3, 2, 24);
    origins.xOrigin = 7;
    origins.yOrigin = 9;
    // The next three headers each depart in one field from the map the decoder takes, 256 entries
    // of 24 bits from entry 0, and each departure alone must give Unsupported.
    TgaHeader map255 = colourMapped(3, 2);
    map255.mapLength = 255;
    TgaHeader map32 = colourMapped(3, 2);
    map32.mapEntrySize = 32;
    TgaHeader mapFirst1 = colourMapped(3, 2);
    mapFirst1.mapFirstEntry = 1;
    TgaHeader mapType2 = trueColour(3, 2, 24);
    mapType2.colourMapType = 2;

    // Some rows have two things wrong with them, and the expected result fixes which check comes
    // first. Width 0 with colour map type 2 or image type 12 is Unsupported, but width 0 with
    // image type 3 or descriptor 40 is BadData. Moving a check in the decoder changes these
    // answers.
    return {
        // Uncompressed true-colour.
        {"ThirtyTwoBitsBottomRowFirst", file(trueColour(33, 41, 32, 8), p33x41x32), TgaResult::Ok, p33x41x32},
        {"ThirtyTwoBitsTopRowFirst", file(trueColour(33, 41, 32, 32), p33x41x32), TgaResult::Ok, p33x41x32},
        {"Descriptor40", file(trueColour(33, 41, 32, 40), p33x41x32), TgaResult::Unsupported},
        {"Descriptor33", file(trueColour(3, 2, 24, 33), p3x2x24), TgaResult::Unsupported},
        {"Descriptor16IsNotInterpreted", file(trueColour(3, 2, 24, 16), p3x2x24), TgaResult::Ok, p3x2x24},
        {"TwentyFourBitsExactLength", file(trueColour(3, 2, 24), p3x2x24), TgaResult::Ok, p3x2x24},
        {"TwentyFourBitsTopRowFirst", file(trueColour(3, 2, 24, 32), p3x2x24), TgaResult::Ok, p3x2x24},
        {"OneByteShort", file(trueColour(3, 2, 24), p3x2x24.substr(1)), TgaResult::BadData},
        {"TrailingBytesIgnored", file(trueColour(3, 2, 24), p3x2x24 + "xyz"), TgaResult::Ok, p3x2x24},
        {"IdFieldSkipped", file(withId, "ident" + p3x2x24), TgaResult::Ok, p3x2x24},
        {"IdFieldCountsInLength", file(withId, "ident" + p3x2x24.substr(1)), TgaResult::BadData},
        {"IdFieldPastEnd", file(withId, "id"), TgaResult::BadData},
        {"OriginsChangeNothing", file(origins, p3x2x24), TgaResult::Ok, p3x2x24},
        // Files shorter than a header.
        {"EmptyFile", "", TgaResult::BadData},
        {"SeventeenBytes", headerBytes(trueColour(1, 1, 24)).substr(0, 17), TgaResult::BadData},
        {"HeaderOnly", file(trueColour(1, 1, 24)), TgaResult::BadData},
        // Header checks, in their order.
        {"ColourMapType2", file(mapType2, p3x2x24), TgaResult::Unsupported},
        {"ColourMapType2BeforeWidth", file(withMapType(trueColour(0, 2, 24), 2)), TgaResult::Unsupported},
        {"ImageType0", file(withImageType(trueColour(3, 2, 24), 0), p3x2x24), TgaResult::Unsupported},
        {"ImageType3GreyScale", file(withImageType(trueColour(3, 2, 8), 3), p3x2x24), TgaResult::Unsupported},
        {"ImageType11GreyScale", file(withImageType(trueColour(3, 2, 8), 11), p3x2x24), TgaResult::Unsupported},
        {"ImageType12", file(withImageType(trueColour(3, 2, 24), 12), p3x2x24), TgaResult::Unsupported},
        {"ImageType12BeforeWidth", file(withImageType(trueColour(0, 2, 24), 12)), TgaResult::Unsupported},
        {"ImageType128IsNegative", file(withImageType(trueColour(3, 2, 24), 128), p3x2x24), TgaResult::Unsupported},
        {"ImageType255IsNegative", file(withImageType(trueColour(3, 2, 24), 255), p3x2x24), TgaResult::Unsupported},
        {"ColourMapOf255Entries", file(map255, map + idx3x2), TgaResult::Unsupported},
        {"ColourMapOf32BitEntries", file(map32, map + idx3x2), TgaResult::Unsupported},
        {"ColourMapNotFromEntry0", file(mapFirst1, map + idx3x2), TgaResult::Unsupported},
        {"WidthZero", file(trueColour(0, 2, 24), p3x2x24), TgaResult::BadData},
        {"WidthZeroImageType3", file(withImageType(trueColour(0, 2, 8), 3), p3x2x24), TgaResult::BadData},
        {"HeightZero", file(trueColour(3, 0, 24), p3x2x24), TgaResult::BadData},
        {"WidthNegative", file(trueColour(0xFFFD, 2, 24), p3x2x24), TgaResult::BadData},
        {"HeightNegative", file(trueColour(3, 0x8000, 24), p3x2x24), TgaResult::BadData},
        {"WidthBeforeDescriptor", file(trueColour(0, 2, 24, 40)), TgaResult::BadData},
        // Colour map type against image type.
        {"TrueColourWithColourMap", file(withImageType(colourMapped(3, 2), 2), map + p3x2x24), TgaResult::BadData},
        {"ColourMappedWithoutMap", file(withImageType(trueColour(3, 2, 8), 1), idx3x2), TgaResult::BadData},
        {"RunLengthColourMappedWithoutMap", file(withImageType(trueColour(3, 2, 8), 9), bytesOf({133, 0})),
         TgaResult::BadData},
        {"RunLengthTrueColourWithMap", file(withImageType(colourMapped(3, 2), 10), map + bytesOf({133}) + A),
         TgaResult::BadData},
        // Depths outside 24/32 (true-colour) and 8 (colour-mapped) are refused.
        {"TrueColour16Bits", file(trueColour(3, 2, 16), patternPixels(3, 2, 2)), TgaResult::Unsupported},
        {"TrueColour8Bits", file(trueColour(3, 2, 8), idx3x2), TgaResult::Unsupported},
        {"TrueColour0Bits", file(trueColour(3, 2, 0)), TgaResult::Unsupported},
        {"TrueColour15Bits", file(trueColour(3, 2, 15), patternPixels(3, 2, 1)), TgaResult::Unsupported},
        {"RunLengthTrueColour16Bits", file(trueColour(3, 2, 16, 0, 10), bytesOf({133, 1, 2})),
         TgaResult::Unsupported},
        {"ColourMapped16Bits", file([] { auto h = colourMapped(3, 2); h.depth = 16; return h; }(),
                                    map + patternPixels(3, 2, 2)),
         TgaResult::Unsupported},
        {"RunLengthColourMapped24Bits",
         file([] { auto h = colourMapped(1, 1, 0, 9); h.depth = 24; return h; }(), map + bytesOf({128}) + A),
         TgaResult::Unsupported},
        // Uncompressed colour-mapped.
        {"ColourMapped", file(colourMapped(3, 2), map + idx3x2), TgaResult::Ok, idx3x2},
        {"ColourMappedTopRowFirst", file(colourMapped(3, 2, 32), map + idx3x2), TgaResult::Ok, idx3x2},
        {"ColourMappedOneByteShort", file(colourMapped(3, 2), map + idx3x2.substr(1)), TgaResult::BadData},
        {"ColourMapCutShort", file(colourMapped(3, 2), map.substr(0, 400)), TgaResult::BadData},
        // Run-length true-colour.
        {"RunOfFour", file(trueColour(4, 1, 24, 0, 10), bytesOf({131}) + A), TgaResult::Ok, times(A, 4)},
        {"RawOfThree", file(trueColour(3, 1, 24, 0, 10), bytesOf({2}) + A + B + C), TgaResult::Ok, A + B + C},
        {"RunCrossesRowEndTopFirst", file(trueColour(3, 2, 24, 32, 10), bytesOf({1}) + A + B + bytesOf({131}) + C),
         TgaResult::Ok, A + B + times(C, 4)},
        {"RunCrossesRowEndBottomFirst",
         file(trueColour(3, 2, 24, 0, 10), bytesOf({1}) + A + B + bytesOf({131}) + C), TgaResult::Ok,
         A + B + times(C, 4)},
        {"RawCrossesRowEnd", file(trueColour(2, 2, 24, 32, 10), bytesOf({128}) + A + bytesOf({2}) + B + C + D),
         TgaResult::Ok, A + B + C + D},
        {"RunOf128", file(trueColour(128, 1, 24, 0, 10), bytesOf({255}) + A), TgaResult::Ok, times(A, 128)},
        {"RunLength32Bits", file(trueColour(2, 2, 32, 8, 10), bytesOf({131, 1, 2, 3, 200})), TgaResult::Ok,
         times(bytesOf({1, 2, 3, 200}), 4)},
        {"RunLengthTrailingBytesIgnored", file(trueColour(4, 1, 24, 0, 10), bytesOf({131}) + A + "zz"),
         TgaResult::Ok, times(A, 4)},
        {"RunLengthNoData", file(trueColour(4, 1, 24, 0, 10)), TgaResult::BadData},
        {"RunLengthEndsEarly", file(trueColour(4, 1, 24, 0, 10), bytesOf({129}) + A), TgaResult::BadData},
        {"RunPixelCutShort", file(trueColour(4, 1, 24, 0, 10), bytesOf({131, 1, 2})), TgaResult::BadData},
        {"RawPacketCutShort", file(trueColour(3, 1, 24, 0, 10), bytesOf({2}) + A + B), TgaResult::BadData},
        {"LastRunPastEnd", file(trueColour(3, 1, 24, 0, 10), bytesOf({131}) + A), TgaResult::BadData},
        {"LastRawPastEnd", file(trueColour(3, 1, 24, 0, 10), bytesOf({3}) + A + B + C + D), TgaResult::BadData},
        {"HugePictureSmallRunLengthFile", file(trueColour(32767, 32767, 32, 0, 10), bytesOf({255, 1, 2, 3, 4})),
         TgaResult::BadData},
        {"HugePictureSmallFile", file(trueColour(32767, 32767, 32), patternPixels(4, 4, 4)), TgaResult::BadData},
        // Run-length colour-mapped.
        {"RunLengthColourMapped", file(colourMapped(3, 2, 0, 9), map + bytesOf({130, 7, 2, 1, 2, 3})),
         TgaResult::Ok, bytesOf({7, 7, 7, 1, 2, 3})},
        {"RunLengthColourMapCutShort", file(colourMapped(3, 2, 0, 9), map.substr(0, 767)), TgaResult::BadData},
        {"RunLengthColourMappedEndsEarly", file(colourMapped(3, 2, 0, 9), map + bytesOf({130, 7})),
         TgaResult::BadData},
    };
}

// Holds no state: each case makes its own TgaImage, so none depends on what another left behind.
class DecodeTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTable, YieldsTheExpectedResultAndPixels)
{
    const DecodeCase& c = GetParam();
    TgaImage image;
    const TgaResult result = image.loadFromMemory(c.bytes);
    // The std::string on one side makes this a comparison of text, and a failure prints the
    // result's name. ASSERT ends the case here, since the checks below assume that the expected
    // result came back.
    ASSERT_EQ(toString(result), std::string(toString(c.expected)));
    // After any failure the image must hold no pixels, and there is nothing else to compare.
    if (result != TgaResult::Ok) {
        EXPECT_TRUE(image.pixels().empty());
        return;
    }
    // Read as unsigned, since plain char may be signed and would turn bytes from 128 up negative.
    // Only an Ok load gets here, so the header's 18 bytes are present and index 17 is in range.
    const auto* h = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
    // Low byte first: a width of 33 is stored as 33, 0. Sizes with the top bit set, such as
    // 0xFFFD, have been refused before this point.
    const int width = h[12] | (h[13] << 8);
    const int height = h[14] | (h[15] << 8);
    const int depth = h[16];
    const int type = h[2];
    EXPECT_EQ(image.width(), width);
    EXPECT_EQ(image.height(), height);
    EXPECT_EQ(image.depth(), depth);
    EXPECT_EQ(image.imageType(), type);
    EXPECT_EQ(image.dataSize(), static_cast<std::uint32_t>(width * height * (depth / 8)));
    // Types 2 and 10 store colours, plain and run-length. The other pictures that load are
    // colour-mapped: their bytes stay as they are and the palette must be filled.
    const bool isTrueColour = type == 2 || type == 10;
    EXPECT_EQ(asString(image.pixels()), expectedPixels(c.filePixels, width, height, depth / 8, h[17], isTrueColour));
    EXPECT_EQ(image.palette().size(), isTrueColour ? 0u : TgaImage::kPaletteSize);
}

// Naming the tests after their cases instead of by number lets a filter pick out a single row, and
// keeps the names steady when rows are added.
INSTANTIATE_TEST_SUITE_P(Tga, DecodeTable, ::testing::ValuesIn(decodeCases()),
                         [](const ::testing::TestParamInfo<DecodeCase>& param) { return std::string(param.param.name); });

// Uses fixed byte positions and not expectedPixels(), so a mistake made alike in that helper and
// in the decoder still shows.
TEST(TgaImage, BottomRowFirstPictureIsTurnedUprightWithRedFirst)
{
    const std::string pixels = patternPixels(33, 41, 4);
    TgaImage image;
    ASSERT_EQ(image.loadFromMemory(file(trueColour(33, 41, 32, 8), pixels)), TgaResult::Ok);
    const auto out = image.pixels();
    // Forty rows stand before the last one: 40 * 33 * 4 = 5280 bytes.
    const std::size_t lastRow = 40 * 33 * 4;
    // Top-left pixel of the picture is the first pixel of the file's last row.
    EXPECT_EQ(out[0], static_cast<std::uint8_t>(pixels[lastRow + 2]));  // red
    EXPECT_EQ(out[1], static_cast<std::uint8_t>(pixels[lastRow + 1]));  // green
    EXPECT_EQ(out[2], static_cast<std::uint8_t>(pixels[lastRow + 0]));  // blue
    EXPECT_EQ(out[3], static_cast<std::uint8_t>(pixels[lastRow + 3]));  // alpha
    // Rows change places, pixels within a row keep theirs: the bottom-right
    // pixel is the last pixel of the file's first row.
    const std::size_t last = out.size() - 4;
    // The 33rd pixel of a row starts after 32 others, at byte 128.
    const std::size_t firstRowEnd = 32 * 4;
    EXPECT_EQ(out[last + 0], static_cast<std::uint8_t>(pixels[firstRowEnd + 2]));
    EXPECT_EQ(out[last + 2], static_cast<std::uint8_t>(pixels[firstRowEnd + 0]));
}

TEST(TgaImage, PaletteIsReadRedFirstAndNotApplied)
{
    TgaImage image;
    ASSERT_EQ(image.loadFromMemory(file(colourMapped(2, 1, 32), test::testColourMap() + bytesOf({5, 200}))),
              TgaResult::Ok);
    ASSERT_EQ(image.palette().size(), 768u);
    // The three channels follow different formulas, so a wrong order shows: entry 200 must read
    // 100, 55, 200.
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(image.palette()[static_cast<std::size_t>(i) * 3 + 0], i / 2);
        EXPECT_EQ(image.palette()[static_cast<std::size_t>(i) * 3 + 1], 255 - i);
        EXPECT_EQ(image.palette()[static_cast<std::size_t>(i) * 3 + 2], i);
    }
    // The pixels are still the two index bytes; applying the palette would have made six bytes of
    // them.
    EXPECT_EQ(asString(image.pixels()), bytesOf({5, 200}));
}

TEST(TgaImage, NewImageIsEmpty)
{
    const TgaImage image;
    EXPECT_EQ(image.width(), 0);
    EXPECT_EQ(image.height(), 0);
    EXPECT_EQ(image.depth(), 0);
    EXPECT_EQ(image.dataSize(), 0u);
    EXPECT_TRUE(image.pixels().empty());
    EXPECT_TRUE(image.palette().empty());
}

TEST(TgaImage, SwapRedBlueTwiceRestoresThePixels)
{
    TgaImage image;
    const std::string pixels = patternPixels(3, 2, 3);
    ASSERT_EQ(image.loadFromMemory(file(trueColour(3, 2, 24, 32), pixels)), TgaResult::Ok);
    const std::string decoded = asString(image.pixels());
    // Descriptor 32 leaves the rows in file order, so one more exchange undoes the decoder's own
    // and gives back the file's bytes exactly.
    image.swapRedBlue();
    EXPECT_EQ(asString(image.pixels()), pixels);
    image.swapRedBlue();
    EXPECT_EQ(asString(image.pixels()), decoded);
}

TEST(TgaImage, SwapRedBlueLeavesIndexPixelsAlone)
{
    TgaImage image;
    // Three indexes in a row are as long as one 24-bit pixel. Taken for one, they would come out
    // as 3, 2, 1.
    ASSERT_EQ(image.loadFromMemory(file(colourMapped(3, 1, 32), test::testColourMap() + bytesOf({1, 2, 3}))),
              TgaResult::Ok);
    image.swapRedBlue();
    EXPECT_EQ(asString(image.pixels()), bytesOf({1, 2, 3}));
}

TEST(TgaImage, LoadsFromAFileAndReportsAMissingOne)
{
    test::TempFolder folder;
    const std::string pixels = patternPixels(33, 41, 3);
    folder.write("pic.tga", file(trueColour(33, 41, 24, 32), pixels));
    TgaImage image;
    EXPECT_EQ(image.load(folder.path() + "missing.tga"), TgaResult::OpenFailed);
    EXPECT_EQ(image.load(folder.path()), TgaResult::OpenFailed);  // a folder
    // The name is appended without a separator, so this relies on path() ending with one.
    ASSERT_EQ(image.load(folder.path() + "pic.tga"), TgaResult::Ok);
    EXPECT_EQ(asString(image.pixels()), expectedPixels(pixels, 33, 41, 3, 32, true));
    // A failed load releases the earlier picture.
    EXPECT_EQ(image.load(folder.path() + "missing.tga"), TgaResult::OpenFailed);
    EXPECT_TRUE(image.pixels().empty());
}

// Goes from a picture with a palette to a failure and on to a true-colour picture. The failure
// must clear the palette along with the pixels, and the last load must not bring it back.
TEST(TgaImage, IsReusableAfterAFailure)
{
    TgaImage image;
    ASSERT_EQ(image.loadFromMemory(file(colourMapped(3, 1, 32), test::testColourMap() + bytesOf({1, 2, 3}))),
              TgaResult::Ok);
    // The run gives four pixels where the picture has room for three.
    EXPECT_EQ(image.loadFromMemory(file(trueColour(3, 1, 24, 0, 10), bytesOf({131}) + A)), TgaResult::BadData);
    EXPECT_TRUE(image.pixels().empty());
    EXPECT_TRUE(image.palette().empty());
    ASSERT_EQ(image.loadFromMemory(file(trueColour(1, 1, 24), A)), TgaResult::Ok);
    EXPECT_EQ(asString(image.pixels()), bytesOf({3, 2, 1}));
    EXPECT_TRUE(image.palette().empty());
}

TEST(TgaImage, ReportsOutOfMemoryForThePixelBlock)
{
    // Each packet gives 128 pixels, so 32 of them fill 64 * 64 = 4096. The file is only 18 + 160
    // bytes long, far below the threshold, while the pixel block of 16384 bytes reaches it.
    const std::string bytes = file(trueColour(64, 64, 32, 0, 10), times(bytesOf({255, 1, 2, 3, 4}), 32));
    TgaImage image;
    {
        const FailAllocationsFrom fail(64 * 64 * 4);
        EXPECT_EQ(image.loadFromMemory(bytes), TgaResult::OutOfMemory);
    }
    EXPECT_TRUE(image.pixels().empty());
    // With the guard gone the same object loads the same bytes, so the failed attempt left it
    // usable.
    EXPECT_EQ(image.loadFromMemory(bytes), TgaResult::Ok);
}

TEST(TgaImage, ReportsOutOfMemoryForTheFileBuffer)
{
    test::TempFolder folder;
    const std::string pixels = patternPixels(64, 64, 4);
    // Written before the guard is set, because building these bytes takes allocations above the
    // threshold itself.
    folder.write("big.tga", file(trueColour(64, 64, 32, 8), pixels));
    TgaImage image;
    {
        // The threshold is 16384 bytes and the file is 18 bytes longer, so a buffer for the whole
        // file is refused.
        const FailAllocationsFrom fail(pixels.size());
        EXPECT_EQ(image.load(folder.path() + "big.tga"), TgaResult::OutOfMemory);
    }
    EXPECT_EQ(image.load(folder.path() + "big.tga"), TgaResult::Ok);
}

}  // namespace
}  // namespace orvale
