/*
 * Cuts a file's bytes into content lines and takes words or line rests out of them, returning
 * views instead of copies except where a std::string is filled. Each readLine call pairs readRaw,
 * which stops at a line end and notes where a comment begins, with skipLineBreaksAndIndent, which
 * moves to the next text and counts the lines passed. The extraction functions keep no state and
 * work on any line given to them.
 */
#include "model/text_scanner.h"

#include <algorithm>

#include "model/grammar.h"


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

std::string_view TextScanner::readRaw() noexcept
{
    lineCut_ = false;
    // Saved before skipLineBreaksAndIndent advances currentLine_, so that it names the delivered
    // line and not the next one.
    lineNumber_ = currentLine_;
    lineOffset_ = pos_;
    // One pass to the first CR or LF, noting the first NUL, where the text
    // ends, and the first ';', where its comment begins.
    const std::string_view rest = bytes_.substr(pos_);
    std::size_t end = 0;
    std::size_t nul = std::string_view::npos;
    comment_ = std::string_view::npos;
    for (; end < rest.size(); ++end) {
        const char c = rest[end];
        if (isLineEnd(c)) break;
        if (c == '\0' && nul == std::string_view::npos) nul = end;
        if (c == grammar::kCommentStart && comment_ == std::string_view::npos) comment_ = end;
    }
    // npos is the largest size_t, so without a NUL the minimum is simply the line's end.
    std::string_view raw = rest.substr(0, std::min(end, nul));
    if (raw.size() > kLineCapacity) {
        raw = raw.substr(0, kLineCapacity);
        lineCut_ = true;
    }
    // A ';' after the NUL or past the cut lies outside the delivered text, and readLine must not
    // cut there.
    if (comment_ >= raw.size()) comment_ = std::string_view::npos;
    // Moves by the full physical length, not raw.size(), so a dropped tail is never delivered as a
    // line of its own.
    pos_ += end;
    lineEnd_ = pos_;
    if (pos_ >= bytes_.size()) endMet_ = true;
    return raw;
}

void TextScanner::skipLineBreaksAndIndent() noexcept
{
    while (pos_ < bytes_.size()) {
        const char c = bytes_[pos_];
        if (c == ' ' || c == '\t') {
            ++pos_;
        } else if (c == '\n') {
            ++currentLine_;
            ++pos_;
        } else if (c == '\r') {
            // CR LF and a lone CR each end one line.
            ++currentLine_;
            ++pos_;
            // Takes the LF of a CR LF pair here, or the pair would count as two lines.
            if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
        } else {
            return;
        }
    }
    endMet_ = true;
}

bool TextScanner::readLine(std::string_view& line) noexcept
{
    // endMet_ may be set while the last line is being read; that line is still delivered, and the
    // following call stops here.
    if (endMet_) return false;
    for (;;) {
        line = readRaw();
        skipLineBreaksAndIndent();
        const std::size_t comment = comment_;
        if (comment == std::string_view::npos) return true;
        line = line.substr(0, comment);
        // A ';' at 0 means the line is only a comment, so the loop reads on; "a ;b" is delivered
        // as "a " with its blank kept.
        if (comment != 0) return true;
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
    // No progress past the leading blanks means the line has no first word.
    if (afterFirst == skipBlanks(line, 0)) return std::nullopt;
    return wordAt(line, afterFirst);
}

std::optional<std::string_view> restAfterWords(std::string_view line, int words) noexcept
{
    std::size_t i = 0;
    // For "Trigger  a b" and one word, i stops after "Trigger" and the result is "a b". Blanks at
    // the end are kept, and fewer words than asked for give nothing.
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
    // substr shortens to the line's length, so a line shorter than the keyword just fails to
    // match. No blank is required after the keyword: "Imagex" with "Image" yields "x".
    if (line.substr(0, keyword.size()) != keyword) return std::nullopt;
    return wordAt(line, keyword.size());
}

std::optional<std::string_view> keywordRest(std::string_view line, std::string_view keyword) noexcept
{
    if (line.substr(0, keyword.size()) != keyword) return std::nullopt;
    const std::size_t i = skipBlanks(line, keyword.size());
    // A keyword followed only by blanks gives nothing, not an empty text.
    if (i >= line.size()) return std::nullopt;
    return line.substr(i);
}

std::optional<std::string_view> prefixWord(std::string_view text, std::string_view prefix) noexcept
{
    if (text.substr(0, prefix.size()) != prefix) return std::nullopt;
    return wordAt(text, prefix.size());
}

}  // namespace orvale
