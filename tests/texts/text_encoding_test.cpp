/*
 * Checks how the encoding of a file is told from its bytes, which encodings the two kinds of game
 * file accept, and how a refusal is worded. Each row of the table goes through detectTextEncoding,
 * and the result then feeds the two predicates, so detection and permission are checked together.
 * The message functions are tested apart, with the encoding given directly.
 */
#include "texts/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"
#include "texts/test_helpers.h"

namespace orvale {
namespace {

using namespace std::string_literals;

// Writes the high byte first, so U+2026 becomes 20 26; the mark is the same character U+FEFF in
// that order, FE FF. Built by hand so that the expected bytes do not depend on the code under
// test.
std::string utf16be(std::u16string_view units, bool withMark)
{
    std::string out = withMark ? "\xFE\xFF"s : ""s;
    for (const char16_t u : units) {
        out.push_back(static_cast<char>(u >> 8));
        out.push_back(static_cast<char>(u & 0xFF));
    }
    return out;
}

struct EncodingCase {
    const char* what;
    std::string bytes;
    TextEncoding encoding;
    bool displayText;   // the display-text table reads and rewrites it
    bool eightBitLines; // 8-bit lines may be appended to it
};

class DetectTextEncoding : public testing::TestWithParam<EncodingCase> {};

// The name carried in the result must agree with textEncodingName, since messages may be built
// from either.
TEST_P(DetectTextEncoding, NamesTheEncoding)
{
    const DetectedEncoding detected = detectTextEncoding(GetParam().bytes);
    EXPECT_EQ(detected.encoding, GetParam().encoding);
    EXPECT_EQ(detected.name, textEncodingName(GetParam().encoding));
    EXPECT_EQ(isDisplayTextEncoding(detected.encoding), GetParam().displayText);
    EXPECT_EQ(isEightBitAppendable(detected.encoding), GetParam().eightBitLines);
}

// The ASCII characters each give one zero byte, second in little-endian and first in big-endian
// order. U+2026 gives none, so the samples without a mark are not a perfect zero pattern.
const std::u16string kEntry = u"{scribe}\r\nA scribe\u2026\r\n";

// A trailing byte makes marked UTF-16 odd, but leaves unmarked UTF-16LE under its own name. Pure
// ASCII counts as 8-bit unless the UTF-8 mark precedes it. E2 80 A6 is a complete UTF-8 sequence;
// E2 80 alone or the overlong C0 AF is not, so those files fall back to 8-bit. An empty file suits
// both uses.
INSTANTIATE_TEST_SUITE_P(
    Files, DetectTextEncoding,
    testing::Values(
        EncodingCase{"empty", "", TextEncoding::Empty, true, true},
        EncodingCase{"UTF-16LE with its mark", test::bytesOf(kEntry, true), TextEncoding::Utf16LeWithMark, true, false},
        EncodingCase{"only the mark", "\xFF\xFE", TextEncoding::Utf16LeWithMark, true, false},
        EncodingCase{"ASCII", "{scribe}\r\nA scribe\r\n", TextEncoding::EightBit, true, true},
        EncodingCase{"Latin-1 bytes that are not UTF-8", "{a} caf\xE9\r\n", TextEncoding::EightBit, true, true},
        EncodingCase{"UTF-16LE without its mark", test::bytesOf(kEntry, false), TextEncoding::Utf16LeWithoutMark,
                     false, false},
        EncodingCase{"UTF-16LE without its mark of an odd size", test::bytesOf(kEntry, false) + "x",
                     TextEncoding::Utf16LeWithoutMark, false, false},
        EncodingCase{"UTF-16BE with its mark", utf16be(kEntry, true), TextEncoding::Utf16Be, false, false},
        EncodingCase{"UTF-16BE without its mark", utf16be(kEntry, false), TextEncoding::Utf16Be, false, false},
        EncodingCase{"UTF-8 with its mark", "\xEF\xBB\xBF{a} plain\r\n", TextEncoding::Utf8, false, true},
        EncodingCase{"UTF-8 without its mark", "{a} A scribe\xE2\x80\xA6\r\n", TextEncoding::Utf8, false, true},
        EncodingCase{"UTF-8 of four bytes", "{a} \xF0\x9F\x98\x80\r\n", TextEncoding::Utf8, false, true},
        EncodingCase{"a UTF-8 sequence cut short is 8-bit", "{a} \xE2\x80", TextEncoding::EightBit, true, true},
        EncodingCase{"an overlong form is 8-bit", "{a} \xC0\xAF", TextEncoding::EightBit, true, true},
        EncodingCase{"UTF-16LE of an odd size", test::bytesOf(kEntry, true) + "x", TextEncoding::OddUtf16, false,
                     false},
        EncodingCase{"the mark and one byte", "\xFF\xFE\x41", TextEncoding::OddUtf16, false, false},
        EncodingCase{"a Git LFS pointer",
                     "version https://git-lfs.github.com/spec/v1\noid sha256:0123456789abcdef\nsize 146844\n",
                     TextEncoding::GitLfsPointer, false, false}),
    test::CaseName{});

TEST(TextEncodingMessage, NamesThePathTheEncodingAndWhatTheGameReads)
{
    EXPECT_EQ(displayTextEncodingMessage("/g/data/text/export_ancillaries.txt", TextEncoding::Utf8),
              "/g/data/text/export_ancillaries.txt is UTF-8; the game reads UTF-16LE with a byte-order mark");
    EXPECT_EQ(displayTextEncodingMessage("/g/x.txt", TextEncoding::Utf16Be),
              "/g/x.txt is UTF-16BE; the game reads UTF-16LE with a byte-order mark");
    // A pointer gets its own wording, because converting the encoding would not help: the real
    // content has yet to be fetched.
    EXPECT_EQ(displayTextEncodingMessage("/g/x.txt", TextEncoding::GitLfsPointer),
              "/g/x.txt is a Git LFS pointer, not the file itself: run git lfs pull");
    EXPECT_EQ(eightBitEncodingMessage("/g/e.txt", TextEncoding::Utf16LeWithMark),
              "/g/e.txt is UTF-16LE with a byte-order mark; the game reads 8-bit text");
}

}  // namespace
}  // namespace orvale
