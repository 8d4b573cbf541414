/*
 * Works out the encoding of a text file from its raw bytes and turns the answer into acceptance
 * rules and refusal messages. Detection goes from firm evidence to weak: no bytes, a Git LFS
 * pointer, a byte-order mark, the pattern of zero bytes, multi-byte UTF-8, and 8-bit text when
 * nothing else fits. The append functions put the result to one of the two predicates and, on
 * refusal, build the text with the message function that belongs to it. Nothing here opens a file
 * or keeps state.
 */
#include "texts/text_encoding.h"

#include <cstddef>

#include "model/definitions_reader.h"

namespace orvale {

namespace {

// The cast matters where char is signed: a byte such as 0xC3 would otherwise be negative and fail
// the range tests. The index is not checked, so callers keep it below the size.
unsigned char byteAt(std::string_view bytes, std::size_t i) noexcept
{
    return static_cast<unsigned char>(bytes[i]);
}

bool startsWith(std::string_view bytes, std::string_view start) noexcept
{
    // substr shortens the count to what is there, so a text shorter than `start` compares unequal
    // instead of being read past its end.
    return bytes.substr(0, start.size()) == start;
}

// Valid UTF-8 that holds at least one multi-byte sequence (plain ASCII is
// 8-bit text as well, and is left to that).
bool isMultiByteUtf8(std::string_view bytes) noexcept
{
    bool multiByte = false;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char lead = byteAt(bytes, i);
        std::size_t follow = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // Lead bytes start at 0xC2 because 0xC0 and 0xC1 could only encode ASCII in two bytes, and
        // end at 0xF4 because higher ones lie beyond U+10FFFF.
        if (lead >= 0xC2 && lead <= 0xDF)
            follow = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
            follow = 2;
        else if (lead >= 0xF0 && lead <= 0xF4)
            follow = 3;
        else
            return false;  // a continuation byte out of place, or a lead byte UTF-8 never uses
        // A sequence cut off by the end of the text makes the whole text fail. The subtraction
        // cannot wrap, since i is below the size here.
        if (follow > bytes.size() - i - 1) return false;
        for (std::size_t k = 1; k <= follow; ++k)
            if ((byteAt(bytes, i + k) & 0xC0) != 0x80) return false;
        multiByte = true;
        i += follow + 1;
    }
    return multiByte;
}

}  // namespace

std::string_view textEncodingName(TextEncoding encoding) noexcept
{
    switch (encoding) {
    case TextEncoding::Empty: return "empty";
    case TextEncoding::Utf16LeWithMark: return "UTF-16LE with a byte-order mark";
    case TextEncoding::EightBit: return "8-bit text";
    case TextEncoding::Utf16LeWithoutMark: return "UTF-16LE without a byte-order mark";
    case TextEncoding::Utf16Be: return "UTF-16BE";
    case TextEncoding::Utf8: return "UTF-8";
    case TextEncoding::OddUtf16: return "UTF-16LE of an odd number of bytes (cut short)";
    case TextEncoding::GitLfsPointer: return "a Git LFS pointer";
    }
    // Reached only for a value that is none of the cases above.
    return "?";
}

DetectedEncoding detectTextEncoding(std::string_view bytes)
{
    const auto detected = [](TextEncoding e) { return DetectedEncoding{e, textEncodingName(e)}; };
    if (bytes.empty()) return detected(TextEncoding::Empty);
    if (isGitLfsPointer(bytes)) return detected(TextEncoding::GitLfsPointer);
    // The mark settles the byte order and the size settles the rest: 6 bytes are whole code units,
    // 7 leave half a unit at the end and give OddUtf16.
    if (startsWith(bytes, "\xFF\xFE"))
        return detected(bytes.size() % 2 == 0 ? TextEncoding::Utf16LeWithMark : TextEncoding::OddUtf16);
    if (startsWith(bytes, "\xFE\xFF")) return detected(TextEncoding::Utf16Be);
    if (startsWith(bytes, "\xEF\xBB\xBF")) return detected(TextEncoding::Utf8);

    // Without a mark, UTF-16 shows in its zero bytes: text of Latin letters
    // has one beside every character, after it in little-endian order and
    // before it in big-endian order. 8-bit text holds no zero bytes.
    const std::size_t pairs = bytes.size() / 2;
    std::size_t zeroFirst = 0;
    std::size_t zeroSecond = 0;
    // Steps by whole pairs; the last byte of an odd-sized text is not counted.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        if (bytes[i] == '\0') ++zeroFirst;
        if (bytes[i + 1] == '\0') ++zeroSecond;
    }
    // Zeros must fill their position in at least half of the pairs and outnumber those in the
    // other one. With 5 pairs, 3 zero second bytes are enough and 2 are not. The margin leaves
    // room for characters beyond Latin, whose high byte is not zero.
    if (pairs > 0 && 2 * zeroSecond >= pairs && zeroSecond > zeroFirst)
        return detected(TextEncoding::Utf16LeWithoutMark);
    if (pairs > 0 && 2 * zeroFirst >= pairs && zeroFirst > zeroSecond) return detected(TextEncoding::Utf16Be);
    if (isMultiByteUtf8(bytes)) return detected(TextEncoding::Utf8);
    return detected(TextEncoding::EightBit);
}

bool isDisplayTextEncoding(TextEncoding encoding) noexcept
{
    return encoding == TextEncoding::Empty || encoding == TextEncoding::Utf16LeWithMark ||
           encoding == TextEncoding::EightBit;
}

bool isEightBitAppendable(TextEncoding encoding) noexcept
{
    // UTF-8 is accepted because it shares its ASCII bytes with 8-bit text. In a UTF-16 file, lines
    // of single bytes would be read two at a time as wrong characters.
    return encoding == TextEncoding::Empty || encoding == TextEncoding::EightBit || encoding == TextEncoding::Utf8;
}

namespace {

std::string encodingMessage(std::string_view path, TextEncoding encoding, std::string_view gameForm)
{
    // A pointer file gets its own message, since its trouble is that the real content is absent,
    // not the form of its text.
    if (encoding == TextEncoding::GitLfsPointer) return gitLfsPointerMessage(path);
    std::string message(path);
    message += " is ";
    message += textEncodingName(encoding);
    message += "; the game reads ";
    message += gameForm;
    return message;
}

}  // namespace

std::string displayTextEncodingMessage(std::string_view path, TextEncoding encoding)
{
    return encodingMessage(path, encoding, "UTF-16LE with a byte-order mark");
}

std::string eightBitEncodingMessage(std::string_view path, TextEncoding encoding)
{
    return encodingMessage(path, encoding, "8-bit text");
}

}  // namespace orvale
