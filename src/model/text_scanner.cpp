#include "model/text_scanner.h"

#include <algorithm>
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

// Bit 7 of each byte of the result is set for bytes of `word` below 14 (NUL,
// tab, LF, VT, FF, CR and the rarer control characters); other bits may be
// set above the first such byte, never below it.
constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHigh = 0x8080808080808080ull;

std::uint64_t controlBytes(std::uint64_t word) noexcept { return (word - kOnes * 14) & ~word & kHigh; }

// The same for bytes equal to ';', the start of a comment.
std::uint64_t semicolonBytes(std::uint64_t word) noexcept
{
    const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(';'));
    return (x - kOnes) & ~x & kHigh;
}

}  // namespace

std::string_view TextScanner::readRaw() noexcept
{
    lineCut_ = false;
    lineNumber_ = currentLine_;
    const std::size_t start = pos_;
    // One pass finds the line end, the first NUL, which ends the text
    // early, and the first ';'; eight bytes at a time until one turns up.
    std::size_t textEnd = std::string_view::npos;
    std::size_t semicolon = std::string_view::npos;
    const char* const data = bytes_.data();
    const std::size_t size = bytes_.size();
    std::size_t i = start;
    for (;;) {
        while (i + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, data + i, sizeof word);
            if ((controlBytes(word) | semicolonBytes(word)) != 0) break;
            i += 8;
        }
        const std::size_t stop = std::min(size, i + 8);
        bool ended = false;
        for (; i < stop; ++i) {
            const char c = data[i];
            if (c == ';') {
                if (semicolon == std::string_view::npos) semicolon = i;
                continue;
            }
            if (c > '\r') continue;
            if (c == '\n' || c == '\r') {
                ended = true;
                break;
            }
            if (c == '\0' && textEnd == std::string_view::npos) textEnd = i;
        }
        if (ended || i >= size) break;
    }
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
    while (pos_ < bytes_.size()) {
        const char c = bytes_[pos_];
        if (c == '\n') {
            ++currentLine_;
        } else if (c == '\r') {
            if (pos_ + 1 >= bytes_.size() || bytes_[pos_ + 1] != '\n') ++currentLine_;
        } else if (c != ' ' && c != '\t') {
            return;
        }
        ++pos_;
    }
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
