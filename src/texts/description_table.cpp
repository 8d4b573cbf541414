#include "texts/description_table.h"

#include <algorithm>

#include "platform/files.h"
#include "texts/data_file_messages.h"

namespace orvale {

namespace {

constexpr bool isBlankUnit(char16_t c) noexcept
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

constexpr bool isLineEnd(char16_t c) noexcept { return c == u'\r' || c == u'\n'; }

std::string littleEndianBytes(std::u16string_view units)
{
    std::string out;
    WriteWideText(out, units);
    return out;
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
    const std::size_t start = out.size();
    out.resize(start + 2 * text.size());
    char* p = out.data() + start;
    for (const char c : text) {
        *p++ = c;
        *p++ = '\0';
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
    platform::FileRead read = platform::readDataFile(path);
    if (read.status == platform::ReadStatus::Ok) {
        LoadFromBytes(std::move(read.bytes));
        return true;
    }
    readStatus_ = read.status;
    fileSize_ = read.size;
    return false;
}

std::optional<std::string> DescriptionTable::loadProblem(std::string_view path) const
{
    if (readStatus_ != platform::ReadStatus::Ok)
        return dataFileReadMessage(path, readStatus_, fileSize_, "Error loading " + std::string(path));
    if (!isDisplayTextEncoding(encoding_)) return displayTextEncodingMessage(path, encoding_);
    return std::nullopt;
}

void DescriptionTable::LoadFromBytes(std::string_view bytes) { LoadFromBytes(std::string(bytes)); }

void DescriptionTable::LoadFromBytes(std::string&& bytes)
{
    *this = DescriptionTable{};
    encoding_ = detectTextEncoding(bytes).encoding;
    readStatus_ = platform::ReadStatus::Ok;
    fileSize_ = bytes.size();
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        hadByteOrderMark_ = true;
        data_ = std::move(bytes);
        offset_ = 2;
        count_ = data_.size() / 2 - 1;
    } else {
        WriteWideText(data_, std::string_view(bytes));
        count_ = bytes.size();
    }
}

std::u16string DescriptionTable::text() const
{
    std::u16string out(count_, u'\0');
    for (std::size_t i = 0; i < count_; ++i) out[i] = unitAt(i);
    return out;
}

std::size_t DescriptionTable::findUnit(char16_t unit, std::size_t from) const noexcept
{
    for (std::size_t i = from; i < count_; ++i)
        if (unitAt(i) == unit) return i;
    return std::u16string::npos;
}

std::size_t DescriptionTable::findKey(std::u16string_view key) const
{
    // The key as its code units lie in the file; a match counts only where it
    // starts on a code unit, not on the second byte of one.
    const std::string needle = littleEndianBytes(key);
    const std::string_view bytes = unitBytes();
    for (std::size_t at = bytes.find(needle); at != std::string_view::npos; at = bytes.find(needle, at + 1))
        if (at % 2 == 0) return at / 2;
    return std::u16string::npos;
}

FoundEntry DescriptionTable::FindEntry(EntrySlot slot, std::string_view keyName, EntryKind kind)
{
    FoundEntry result;
    std::u16string key = u"{";
    key += widenByValue(keyName);
    key += u'}';

    const std::size_t p = findKey(key);
    auto& position = positions_[static_cast<std::size_t>(slot)];
    if (p == std::u16string::npos) {
        position.reset();
        result.keyText = std::move(key);
        return result;
    }
    position = p;
    result.found = true;

    std::size_t runEnd = p;
    while (runEnd < count_ && !isBlankUnit(unitAt(runEnd))) ++runEnd;
    if (kind == EntryKind::NameEntry) {
        for (std::size_t i = p; i < runEnd; ++i) result.keyText.push_back(unitAt(i));
    } else {
        result.keyText = std::move(key);
    }

    // Both kinds pass over every blank after the run, line ends included, and
    // take the line that follows. For a TextEntry whose key stands alone on
    // its line that is the next line; a text written on the key's own line is
    // taken as it stands rather than lost.
    std::size_t i = runEnd;
    while (i < count_ && isBlankUnit(unitAt(i))) ++i;
    std::u16string text;
    for (; i < count_ && !isLineEnd(unitAt(i)); ++i) text.push_back(unitAt(i));
    result.text = std::move(text);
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
        std::size_t end = findUnit(u'{', begin + 1);
        if (end == std::u16string::npos) end = count_;
        spans.emplace_back(begin, end);
    }
    return spans;
}

std::string DescriptionTable::RewriteToBytes(const DescriptionFields& fields) const
{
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

    std::string out;
    out.reserve(2 + 2 * (count_ + separator().size() + block.size()));
    out += "\xFF\xFE";
    const std::string_view units = unitBytes();
    std::size_t kept = 0;
    for (const auto& [begin, end] : removedSpans()) {
        out.append(units.substr(2 * kept, 2 * (begin - kept)));
        kept = end;
    }
    out.append(units.substr(2 * kept));
    WriteWideText(out, separator());
    WriteWideText(out, block);
    return out;
}

bool DescriptionTable::Rewrite(std::string_view path, const DescriptionFields& fields) const
{
    if (readStatus_ != platform::ReadStatus::Ok || !isDisplayTextEncoding(encoding_)) return false;
    return platform::replaceFile(path, RewriteToBytes(fields)) == platform::WriteStatus::Ok;
}

}  // namespace orvale
