// Reading primitives of the definitions file: content lines with comments
// and blank lines removed, and the fixed extraction forms that take a word
// or the rest of a line out of one content line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvale {

// Space, tab, CR, LF, vertical tab and form feed.
[[nodiscard]] constexpr bool isBlank(char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Delivers content lines from the bytes of a whole file. CR LF, lone LF and
// lone CR all end a line. A ';' starts a comment running to the line's end;
// comment-only lines are passed over; the line end, blank lines and the
// indentation of the next line are consumed after each line.
class TextScanner {
public:
    static constexpr std::size_t kLineCapacity = 255;

    // Scans `bytes` from byte `start` on (past a byte-order mark, say);
    // offsets are counted from the beginning of `bytes`.
    explicit TextScanner(std::string_view bytes, std::size_t start = 0) noexcept
        : bytes_(bytes), pos_(start < bytes.size() ? start : bytes.size())
    {
    }

    // Yields the next content line, or false when none is left. A line longer
    // than 255 characters is cut there and the rest of that line dropped; a
    // line ends at its first NUL byte, as a C string would.
    bool readLine(std::string& line);
    // The same, without a copy: `line` views the scanner's bytes and stays
    // valid as long as they do.
    bool readLine(std::string_view& line) noexcept;

    // 1-based number of the physical line that the last delivered line came from.
    [[nodiscard]] std::size_t lineNumber() const noexcept { return lineNumber_; }
    // Offset in the bytes of the first character of the last delivered line
    // (after its indentation), and of the end of its physical line (where
    // its line end, if any, begins).
    [[nodiscard]] std::size_t lineOffset() const noexcept { return lineOffset_; }
    [[nodiscard]] std::size_t lineEndOffset() const noexcept { return lineEnd_; }
    // True when the last delivered line had to be cut to 255 characters.
    [[nodiscard]] bool lineWasCut() const noexcept { return lineCut_; }

private:
    // The physical line at the current position, up to its first NUL and
    // at most 255 characters; the position moves to its line end.
    std::string_view readRaw() noexcept;
    // Passes line ends, blank lines and the indentation of the next line.
    void skipLineBreaksAndIndent() noexcept;

    std::string_view bytes_;
    std::size_t pos_ = 0;
    bool endMet_ = false;
    std::size_t currentLine_ = 1;  // physical line at pos_
    std::size_t lineNumber_ = 0;
    std::size_t lineOffset_ = 0;
    std::size_t lineEnd_ = 0;
    std::size_t comment_ = std::string_view::npos;  // first ';' of the raw line read last
    bool lineCut_ = false;
};

// Removes space characters (only spaces) from the end of `text`.
void trimTrailingBlanks(std::string& text) noexcept;
[[nodiscard]] std::string_view trimTrailingBlanks(std::string_view text) noexcept;

// Extraction forms. Each yields the text it takes (a view into `line`), or
// nothing when the line does not match, so that the target keeps its value.

// Skips blanks, one word and the blanks after it, then takes the next word.
[[nodiscard]] std::optional<std::string_view> secondWord(std::string_view line) noexcept;
// Skips `words` words and the blanks around them, then takes every character
// up to the first CR or LF or the end of the line.
[[nodiscard]] std::optional<std::string_view> restAfterWords(std::string_view line, int words) noexcept;
// The line must begin with `keyword`; blanks after it are skipped and the next word is taken.
[[nodiscard]] std::optional<std::string_view> keywordWord(std::string_view line, std::string_view keyword) noexcept;
// The line must begin with `keyword`; blanks after it are skipped and the rest is taken whole.
[[nodiscard]] std::optional<std::string_view> keywordRest(std::string_view line, std::string_view keyword) noexcept;
// The text must begin with `prefix`; the word that follows it is taken.
[[nodiscard]] std::optional<std::string_view> prefixWord(std::string_view text, std::string_view prefix) noexcept;

}  // namespace orvale
