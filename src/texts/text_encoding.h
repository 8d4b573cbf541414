// What kind of text a data file's bytes hold, told from the bytes alone, so
// that nothing is written into a file in a form the game cannot read.
//
// The display-text file is the game's UTF-16LE with its byte-order mark
// FF FE. A file without a mark whose bytes form no other encoding is 8-bit
// text, each byte one character by value; that is also the form of the
// enumeration file. Every other form below is recognised and named, so that
// the editor can refuse to write it and say why.
#pragma once

#include <string>
#include <string_view>

namespace orvale {

enum class TextEncoding {
    Empty,               // no bytes at all
    Utf16LeWithMark,     // FF FE, then an even number of bytes
    EightBit,            // no mark; not UTF-16 or UTF-8 by the rules below
    Utf16LeWithoutMark,  // no mark; mostly a zero byte after each character byte
    Utf16Be,             // FE FF, or no mark and mostly a zero byte before each character byte
    Utf8,                // EF BB BF, or no mark and valid UTF-8 holding multi-byte sequences
    OddUtf16,            // FF FE, then an odd number of bytes: a file cut short
    GitLfsPointer,       // the small text Git LFS leaves in place of a file not fetched
};

struct DetectedEncoding {
    TextEncoding encoding = TextEncoding::Empty;
    // How a message names it: "UTF-8", "UTF-16BE", ...
    std::string_view name;
};

// Looks at the bytes of a whole file (or the start of one).
[[nodiscard]] DetectedEncoding detectTextEncoding(std::string_view bytes);

[[nodiscard]] std::string_view textEncodingName(TextEncoding encoding) noexcept;

// Whether the display-text table can read the encoding and write it back
// without harm: an empty file, the game's UTF-16LE with its mark, and 8-bit text.
[[nodiscard]] bool isDisplayTextEncoding(TextEncoding encoding) noexcept;
// Whether 8-bit lines can be appended to a file of that encoding: an empty
// file, 8-bit text and UTF-8 (whose single bytes are the same characters).
[[nodiscard]] bool isEightBitAppendable(TextEncoding encoding) noexcept;

// The message for a display-text file at `path` whose encoding the game does
// not read: "<path> is UTF-8; the game reads UTF-16LE with a byte-order mark",
// or for a Git LFS pointer "<path> is a Git LFS pointer, not the file itself:
// run git lfs pull".
[[nodiscard]] std::string displayTextEncodingMessage(std::string_view path, TextEncoding encoding);
// The same for the enumeration file, which the game reads as 8-bit text.
[[nodiscard]] std::string eightBitEncodingMessage(std::string_view path, TextEncoding encoding);

}  // namespace orvale
