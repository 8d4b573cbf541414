#include "model/text_scanner.h"

#include "model/byte_search.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace orvale {

namespace {

bool isLineEnd(char c) noexcept { return c == '\r' || c == '\n'; }

std::size_t skipBlanks(std::string_view s, std::size_t i) noexcept
{
    while (i < s.size() && isBlank(s[i])) ++i;
    return i;
}

std::size_t skipWord(std::string_view s, std::size_t i) noexcept
{
    while (i < s.size() && !isBlank(s[i])) ++i;
    return i;
}

// Takes the word at or after position i (blanks skipped first), if any.
std::optional<std::string_view> wordAt(std::string_view s, std::size_t i) noexcept
{
    i = skipBlanks(s, i);
    const std::size_t end = skipWord(s, i);
    if (end == i) return std::nullopt;
    return s.substr(i, end - i);
}

}  // namespace

namespace {

// Bit 7 set in each byte of `word` below 14 (NUL, tab, LF, VT, FF, CR and
// the rarer control characters), and in no other byte.
std::uint64_t controlBytes(std::uint64_t word) noexcept
{
    constexpr std::uint64_t kHigh = ~bytes::kLow7;
    return ~(((word & bytes::kLow7) + bytes::kOnes * (0x80 - 14)) | word) & kHigh;
}

}  // namespace

std::string_view TextScanner::readRaw() noexcept
{
    lineCut_ = false;
    lineNumber_ = currentLine_;
    const std::size_t start = pos_;
    // One pass finds the line end, the first NUL, which ends the text
    // early, and the first ';', eight bytes at a time: each word yields the
    // places of its bytes of interest, taken in order.
    std::size_t textEnd = std::string_view::npos;
    std::size_t semicolon = std::string_view::npos;
    const char* const data = bytes_.data();
    const std::size_t size = bytes_.size();
    std::size_t i = start;
    for (;;) {
        if (i + 8 <= size) {
            const std::uint64_t word = bytes::load8(data + i);
            std::uint64_t m = controlBytes(word);
            if (semicolon == std::string_view::npos) m |= bytes::matches(word, ';');
            for (; m != 0; m &= m - 1) {
                const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(m)) / 8;
                const char c = data[at];
                if (c == '\n' || c == '\r') {
                    i = at;
                    goto lineEnd;
                }
                if (c == ';') {
                    if (semicolon == std::string_view::npos) semicolon = at;
                } else if (c == '\0' && textEnd == std::string_view::npos) {
                    textEnd = at;
                }
            }
            i += 8;
            continue;
        }
        if (i >= size) break;
        const char c = data[i];
        if (c == '\n' || c == '\r') break;
        if (c == ';' && semicolon == std::string_view::npos) semicolon = i;
        if (c == '\0' && textEnd == std::string_view::npos) textEnd = i;
        ++i;
    }
lineEnd:
    pos_ = i;
    if (textEnd == std::string_view::npos) textEnd = i;
    std::string_view raw = bytes_.substr(start, textEnd - start);
    if (raw.size() > kLineCapacity) {
        raw = raw.substr(0, kLineCapacity);
        lineCut_ = true;
    }
    semicolonAt_ = semicolon != std::string_view::npos && semicolon - start < raw.size() ? semicolon - start
                                                                                          : std::string_view::npos;
    if (pos_ >= size) endMet_ = true;
    return raw;
}

void TextScanner::skipLineBreaksAndIndent()
{
    const char* const data = bytes_.data();
    const std::size_t size = bytes_.size();
    std::size_t p = pos_;
    for (;;) {
        if (p + 8 <= size) {
            // Runs of spaces (indentation) are passed eight at a time.
            const std::uint64_t others = ~bytes::matches(bytes::load8(data + p), ' ') & ~bytes::kLow7;
            if (others == 0) {
                p += 8;
                continue;
            }
            p += static_cast<std::size_t>(std::countr_zero(others)) / 8;
        } else if (p >= size) {
            break;
        }
        const char c = data[p];
        if (c == ' ' || c == '\t') {
            ++p;
        } else if (c == '\n') {
            ++currentLine_;
            ++p;
        } else if (c == '\r') {
            // CR LF and a lone CR each end one line.
            ++currentLine_;
            ++p;
            if (p < size && data[p] == '\n') ++p;
        } else {
            pos_ = p;
            return;
        }
    }
    pos_ = p;
    endMet_ = true;
}

bool TextScanner::readLine(std::string_view& line) noexcept
{
    if (endMet_) return false;
    for (;;) {
        line = readRaw();
        skipLineBreaksAndIndent();
        const std::size_t semicolon = semicolonAt_;
        if (semicolon == std::string_view::npos) return true;
        line = line.substr(0, semicolon);
        if (semicolon != 0) return true;
        if (endMet_) return false;
    }
}

bool TextScanner::readLine(std::string& line)
{
    std::string_view view;
    if (!readLine(view)) return false;
    line.assign(view);
    return true;
}

void trimTrailingBlanks(std::string& text) noexcept
{
    while (!text.empty() && text.back() == ' ') text.pop_back();
}

std::string_view trimTrailingBlanks(std::string_view text) noexcept
{
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

std::optional<std::string_view> secondWord(std::string_view line) noexcept
{
    const std::size_t afterFirst = skipWord(line, skipBlanks(line, 0));
    if (afterFirst == skipBlanks(line, 0)) return std::nullopt;
    return wordAt(line, afterFirst);
}

std::optional<std::string_view> restAfterWords(std::string_view line, int words) noexcept
{
    std::size_t i = 0;
    for (int w = 0; w < words; ++w) {
        i = skipBlanks(line, i);
        const std::size_t end = skipWord(line, i);
        if (end == i) return std::nullopt;
        i = end;
    }
    i = skipBlanks(line, i);
    std::size_t end = i;
    while (end < line.size() && !isLineEnd(line[end])) ++end;
    if (end == i) return std::nullopt;
    return line.substr(i, end - i);
}

std::optional<std::string_view> keywordWord(std::string_view line, std::string_view keyword) noexcept
{
    if (line.substr(0, keyword.size()) != keyword) return std::nullopt;
    return wordAt(line, keyword.size());
}

std::optional<std::string_view> keywordRest(std::string_view line, std::string_view keyword) noexcept
{
    if (line.substr(0, keyword.size()) != keyword) return std::nullopt;
    const std::size_t i = skipBlanks(line, keyword.size());
    if (i >= line.size()) return std::nullopt;
    return line.substr(i);
}

std::optional<std::string_view> prefixWord(std::string_view text, std::string_view prefix) noexcept
{
    if (text.substr(0, prefix.size()) != prefix) return std::nullopt;
    return wordAt(text, prefix.size());
}

}  // namespace orvale
