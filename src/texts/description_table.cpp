#include "texts/description_table.h"

#include <algorithm>
#include <cstring>

#include "platform/files.h"

namespace orvale {

namespace {

constexpr bool isBlankUnit(char16_t c) noexcept
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

constexpr bool isLineEnd(char16_t c) noexcept { return c == u'\r' || c == u'\n'; }

// First occurrence of `key` in `text` (Horspool; the skip table is indexed by
// the low byte of a code unit and keeps the smallest shift of all units that
// share it, so no occurrence is passed over).
std::size_t findKey(std::u16string_view text, std::u16string_view key) noexcept
{
    const std::size_t m = key.size();
    const std::size_t n = text.size();
    if (m == 0) return 0;
    if (m > n) return std::u16string_view::npos;
    std::array<std::size_t, 256> shift;
    shift.fill(m);
    for (std::size_t i = 0; i + 1 < m; ++i) {
        std::size_t& s = shift[static_cast<unsigned char>(key[i] & 0xFF)];
        s = std::min(s, m - 1 - i);
    }
    const char16_t last = key[m - 1];
    std::size_t pos = 0;
    while (pos + m <= n) {
        const char16_t c = text[pos + m - 1];
        if (c == last && text.compare(pos, m - 1, key.substr(0, m - 1)) == 0) return pos;
        pos += shift[static_cast<unsigned char>(c & 0xFF)];
    }
    return std::u16string_view::npos;
}

std::u16string_view lineFrom(std::u16string_view text, std::size_t pos) noexcept
{
    std::size_t end = pos;
    while (end < text.size() && !isLineEnd(text[end])) ++end;
    return text.substr(pos, end - pos);
}

}  // namespace

std::u16string widenByValue(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (const char c : text) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return out;
}

void WriteWideText(std::string& out, std::string_view text)
{
    out.reserve(out.size() + 2 * text.size());
    for (const char c : text) {
        out.push_back(c);
        out.push_back('\0');
    }
}

void WriteWideText(std::string& out, std::u16string_view text)
{
    const std::size_t start = out.size();
    out.resize(start + 2 * text.size());
    char* p = out.data() + start;
    for (const char16_t u : text) {
        *p++ = static_cast<char>(u & 0xFF);
        *p++ = static_cast<char>(u >> 8);
    }
}

const std::u16string& DescriptionTable::separator()
{
    static const std::u16string text = u"\r\n\u00AC---------------\r\n\r\n";
    return text;
}

bool DescriptionTable::Load(std::string_view path)
{
    *this = DescriptionTable{};
    const std::optional<std::string> bytes = platform::readFile(path);
    if (!bytes) return false;
    LoadFromBytes(*bytes);
    return true;
}

void DescriptionTable::LoadFromBytes(std::string_view bytes)
{
    *this = DescriptionTable{};
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 2 && byteAt(0) == 0xFF && byteAt(1) == 0xFE) {
        hadByteOrderMark_ = true;
        const std::size_t n = bytes.size() / 2 - 1;
        text_.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            text_[i] = static_cast<char16_t>(byteAt(2 + 2 * i) | (byteAt(3 + 2 * i) << 8));
    } else {
        text_ = widenByValue(bytes);
    }
}

FoundEntry DescriptionTable::FindEntry(EntrySlot slot, std::string_view keyName, EntryKind kind)
{
    FoundEntry result;
    std::u16string key = u"{";
    key += widenByValue(keyName);
    key += u'}';

    auto& position = positions_[static_cast<std::size_t>(slot)];
    const std::u16string_view text = text_;
    const std::size_t p = findKey(text, key);
    if (p == std::u16string_view::npos) {
        position.reset();
        result.keyText = std::move(key);
        return result;
    }
    position = p;
    result.found = true;

    std::size_t runEnd = p;
    while (runEnd < text.size() && !isBlankUnit(text[runEnd])) ++runEnd;
    result.keyText = kind == EntryKind::NameEntry ? std::u16string(text.substr(p, runEnd - p)) : std::move(key);

    // Both kinds pass over every blank after the run, line ends included, and
    // take the line that follows. For a TextEntry whose key stands alone on
    // its line that is the next line; a text written on the key's own line is
    // taken as it stands rather than lost.
    std::size_t start = runEnd;
    while (start < text.size() && isBlankUnit(text[start])) ++start;
    result.text = std::u16string(lineFrom(text, start));
    return result;
}

std::optional<std::size_t> DescriptionTable::position(EntrySlot slot) const noexcept
{
    return positions_[static_cast<std::size_t>(slot)];
}

std::vector<std::pair<std::size_t, std::size_t>> DescriptionTable::removedSpans() const
{
    std::vector<std::size_t> starts;
    for (const auto& pos : positions_)
        if (pos) starts.push_back(*pos);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());

    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (const std::size_t begin : starts) {
        std::size_t end = text_.find(u'{', begin + 1);
        if (end == std::u16string::npos) end = text_.size();
        spans.emplace_back(begin, end);
    }
    return spans;
}

std::string DescriptionTable::RewriteToBytes(const DescriptionFields& fields) const
{
    std::string out;
    out.reserve(2 * (text_.size() + 64 + fields.nameKey.size() + fields.nameText.size() +
                     fields.descriptionKey.size() + fields.descriptionText.size() + fields.effectsKey.size() +
                     fields.effectsText.size()));
    out += "\xFF\xFE";
    const std::u16string_view text = text_;
    std::size_t kept = 0;
    for (const auto& [begin, end] : removedSpans()) {
        WriteWideText(out, text.substr(kept, begin - kept));
        kept = end;
    }
    WriteWideText(out, text.substr(kept));
    WriteWideText(out, separator());

    std::u16string block;
    block += fields.nameKey;
    block += u' ';
    block += fields.nameText;
    block += u"\r\n\r\n";
    block += fields.descriptionKey;
    block += u"\r\n";
    block += fields.descriptionText;
    block += u"\r\n\r\n";
    block += fields.effectsKey;
    block += u"\r\n";
    block += fields.effectsText;
    block += u"\r\n";
    WriteWideText(out, block);
    return out;
}

bool DescriptionTable::Rewrite(std::string_view path, const DescriptionFields& fields) const
{
    return platform::replaceFile(path, RewriteToBytes(fields)) == platform::WriteStatus::Ok;
}

}  // namespace orvale
