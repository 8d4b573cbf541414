/*
 * Keeps a file as little-endian 16-bit units in one byte string and edits it by position. Loading
 * fills that string and clears the slots; a search finds one key, works out where its text lies
 * and stores the place and the text in its slot; a rewrite copies the bytes between the stored
 * places and puts changed texts in. Searches must therefore come after the load and before the
 * rewrite. Saving does not update the table: it holds the old units and texts until the next load.
 */
#include "texts/description_table.h"

#include <algorithm>
#include <utility>

#include "platform/files.h"
#include "platform/replace_file.h"
#include "texts/data_file_messages.h"

namespace orvale {

namespace {

// Only these six count as blank. A no-break space, U+00A0, is an ordinary unit and can begin a
// text.
constexpr bool isBlankUnit(char16_t c) noexcept
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

constexpr bool isLineEnd(char16_t c) noexcept { return c == u'\r' || c == u'\n'; }

// Blanks within a line.
constexpr bool isLineBlank(char16_t c) noexcept { return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f'; }

// A line that begins with it is a comment.
constexpr char16_t kCommentMark = u'\u00AC';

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
    // Through unsigned char first, since plain char may be signed: byte 0xE9 must become U+00E9,
    // not U+FFE9.
    for (const char c : text) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return out;
}

void WriteWideText(std::string& out, std::string_view text)
{
    const std::size_t start = out.size();
    out.resize(start + 2 * text.size());
    // Taken after the resize, which may move the buffer.
    char* p = out.data() + start;
    for (const char c : text) {
        *p++ = c;
        *p++ = '\0';
    }
}

// Splits each unit by value, so the low byte comes first on every machine: U+00AC is written as AC
// 00.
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
    // The table was reset above, so a failed read leaves it empty but for these two members, from
    // which loadProblem makes its message.
    readStatus_ = read.status;
    fileSize_ = read.size;
    return false;
}

std::optional<std::string> DescriptionTable::loadProblem(std::string_view path) const
{
    // Tested before the encoding, which after a failed read is just the default of a reset table
    // and tells nothing about the file.
    if (readStatus_ != platform::ReadStatus::Ok)
        return dataFileReadMessage(path, readStatus_, fileSize_, "Error loading " + std::string(path));
    if (!isDisplayTextEncoding(encoding_)) return displayTextEncodingMessage(path, encoding_);
    return std::nullopt;
}

void DescriptionTable::LoadFromBytes(std::string_view bytes) { LoadFromBytes(std::string(bytes)); }

void DescriptionTable::LoadFromBytes(std::string&& bytes)
{
    *this = DescriptionTable{};
    // The encoding and the size are taken before the bytes are moved from below.
    encoding_ = detectTextEncoding(bytes).encoding;
    readStatus_ = platform::ReadStatus::Ok;
    fileSize_ = bytes.size();
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        hadByteOrderMark_ = true;
        data_ = std::move(bytes);
        offset_ = 2;
        // One unit is taken off for the mark: 7 bytes give 7 / 2 - 1 = 2 units, and the seventh
        // byte lies outside unitBytes, so a rewrite leaves it out.
        count_ = data_.size() / 2 - 1;
    } else {
        // Each byte is widened to two, so searches and edits work on one form whatever was loaded;
        // offset_ stays 0 as no mark is stored.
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

std::size_t DescriptionTable::findKey(std::u16string_view key) const
{
    // The key as its code units lie in the file; a match counts only where it
    // starts on a code unit, not on the second byte of one.
    const std::string needle = littleEndianBytes(key);
    const std::string_view bytes = unitBytes();
    // After a rejected match the search moves on by one byte, not by the needle's length, since a
    // match on an odd byte may overlap a real one.
    for (std::size_t at = bytes.find(needle); at != std::string_view::npos; at = bytes.find(needle, at + 1))
        if (at % 2 == 0 && !onCommentLine(at / 2)) return at / 2;
    return std::u16string::npos;
}

// Walks back to the start of the line, which may be the start of the text. The mark must be the
// very first unit there: after a blank it does not make a comment. Needs i below count_.
bool DescriptionTable::onCommentLine(std::size_t i) const noexcept
{
    std::size_t start = i;
    while (start > 0 && !isLineEnd(unitAt(start - 1))) --start;
    return unitAt(start) == kCommentMark;
}

// Expects i to stand on a line end. CR LF is taken as a pair so that a text inserted after it does
// not split the two; a lone CR or LF is returned as it is.
std::u16string DescriptionTable::lineEndAt(std::size_t i) const
{
    if (unitAt(i) == u'\r' && i + 1 < count_ && unitAt(i + 1) == u'\n') return u"\r\n";
    return std::u16string(1, unitAt(i));
}

// Tries the key's own line, then later lines, then settles on an empty stretch where a text would
// go. For "{a}  Text" at 0 the key run ends at 3, the blanks at 5, and the text is [5, 9).
DescriptionTable::Place DescriptionTable::placeText(std::size_t key, std::size_t keyLength, EntryKind kind) const
{
    Place place;
    place.key = key;
    const auto textEnd = [this](std::size_t i) {
        while (i < count_ && !isLineEnd(unitAt(i)) && unitAt(i) != u'{') ++i;
        return i;
    };
    const auto found = [&](std::size_t i) {
        place.begin = i;
        place.end = textEnd(i);
        // i is past the key, so i - 1 exists. False also for a text on a later line with blanks
        // before it.
        place.startsLine = isLineEnd(unitAt(i - 1));
        return place;
    };

    // Past the key and any non-blank units glued to it, up to a blank or the
    // "{" of the next entry.
    std::size_t runEnd = key + keyLength;
    while (runEnd < count_ && !isBlankUnit(unitAt(runEnd)) && unitAt(runEnd) != u'{') ++runEnd;
    // The blanks that follow the key on its own line.
    std::size_t j = runEnd;
    while (j < count_ && isLineBlank(unitAt(j))) ++j;
    if (j < count_ && !isLineEnd(unitAt(j)) && unitAt(j) != u'{') return found(j);

    // Nothing on the key's line: the first later line that is neither blank
    // nor a comment, unless the next entry or the end of the text comes first.
    std::size_t i = j;
    // Line ends count as blank here, so empty lines are passed over. A comment is skipped up to
    // its line end, which the next turn takes as a blank; a mark that does not directly follow a
    // line end is text.
    while (i < count_) {
        const char16_t c = unitAt(i);
        if (isBlankUnit(c)) {
            ++i;
        } else if (c == kCommentMark && isLineEnd(unitAt(i - 1))) {
            while (i < count_ && !isLineEnd(unitAt(i))) ++i;
        } else {
            break;
        }
    }
    if (i < count_ && unitAt(i) != u'{') return found(i);

    // The entry has no text: where one would go. A name goes on the key's
    // line, after its blanks or after one blank put there; any other text on
    // a line of its own right after the key's line.
    if (kind == EntryKind::NameEntry) {
        place.begin = place.end = j;
        if (j == runEnd) place.before = u" ";
        return place;
    }
    place.startsLine = true;
    if (j < count_ && isLineEnd(unitAt(j))) {
        // The file's own kind of line end is repeated after the new text. In "{d}", CR LF, "{e}"
        // the place is 5, and the new text gets its own line before "{e}".
        const std::u16string lineEnd = lineEndAt(j);
        place.begin = place.end = j + lineEnd.size();
        place.after = lineEnd;
    } else {
        // The key's line runs into the end of the text or into another key.
        place.begin = place.end = j;
        place.before = u"\r\n";
        place.after = u"\r\n";
    }
    return place;
}

FoundEntry DescriptionTable::FindEntry(EntrySlot slot, std::string_view keyName, EntryKind kind)
{
    FoundEntry result;
    std::u16string key = u"{";
    key += widenByValue(keyName);
    key += u'}';

    // The slot is cleared before the search, so nothing of an earlier one survives a miss. A slot
    // that was searched but has no place is what tells the rewrite to append the entry.
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    s = Slot{};
    s.searched = true;
    s.kind = kind;
    const std::size_t p = findKey(key);
    if (p == std::u16string::npos) {
        result.keyText = std::move(key);
        return result;
    }
    result.found = true;
    s.place = placeText(p, key.size(), kind);
    if (kind == EntryKind::NameEntry) {
        // The key with the units glued to it, as the text after it is read.
        std::size_t runEnd = p + key.size();
        while (runEnd < count_ && !isBlankUnit(unitAt(runEnd)) && unitAt(runEnd) != u'{') ++runEnd;
        for (std::size_t i = p; i < runEnd; ++i) result.keyText.push_back(unitAt(i));
    } else {
        result.keyText = std::move(key);
    }
    // The slot keeps this copy so that the rewrite can tell a changed text from an untouched one.
    // It is empty when the entry has no text.
    for (std::size_t i = s.place->begin; i < s.place->end; ++i) s.loadedText.push_back(unitAt(i));
    result.text = s.loadedText;
    return result;
}

std::optional<std::size_t> DescriptionTable::position(EntrySlot slot) const noexcept
{
    const Slot& s = slots_[static_cast<std::size_t>(slot)];
    if (!s.place) return std::nullopt;
    return s.place->key;
}

std::optional<std::pair<std::size_t, std::size_t>> DescriptionTable::textSpan(EntrySlot slot) const noexcept
{
    const Slot& s = slots_[static_cast<std::size_t>(slot)];
    if (!s.place) return std::nullopt;
    return std::pair{s.place->begin, s.place->end};
}

bool DescriptionTable::textStartsLine(EntrySlot slot) const noexcept
{
    const Slot& s = slots_[static_cast<std::size_t>(slot)];
    if (s.place) return s.place->startsLine;
    // A missing entry would be appended, and there only a TextEntry has its text on a line of its
    // own. A slot never searched gives false.
    return s.kind == EntryKind::TextEntry;
}

std::optional<std::string> DescriptionTable::RewriteToBytes(const DescriptionFields& fields) const
{
    struct Edit {
        std::size_t begin;
        std::size_t end;
        std::u16string text;
    };
    // The views point into the caller's fields, which outlive this call.
    struct Appended {
        std::u16string_view key;
        EntryKind kind;
        std::u16string_view text;
    };
    std::vector<Edit> edits;
    std::vector<Appended> appended;
    bool changed = false;
    for (const EntrySlot slot : kEntrySlots) {
        const Slot& s = slots_[static_cast<std::size_t>(slot)];
        if (!s.searched) continue;
        const std::u16string& text = fields.textOf(slot);
        if (!s.place) {
            // A key that two slots miss is appended once, with the text typed for it.
            const std::u16string& key = fields.key(slot);
            // If two slots miss "{a}" with the texts "" and "Hi", one entry with "Hi" results; had
            // the first a text, the second would be dropped. The kind stays that of the first
            // slot.
            const auto same = std::find_if(appended.begin(), appended.end(),
                                           [&key](const Appended& a) { return a.key == key; });
            if (same == appended.end())
                appended.push_back({key, s.kind, text});
            else if (same->text.empty())
                same->text = text;
            // An empty text for a missing key is no reason to write, but once anything else
            // changes, that key is appended too, with its empty text.
            changed = changed || !text.empty();
            continue;
        }
        if (text == s.loadedText) continue;
        // Slots that found one entry (the same key, or keys that overlap)
        // share its text: the first that changed it writes it.
        const Place& p = *s.place;
        // Stretches are half-open, so [5, 9) and [9, 12) do not overlap. Comparing the begins
        // catches two empty ones at the same place, such as [5, 5) twice, which the second test
        // misses.
        const auto overlaps = [&p](const Edit& e) {
            return e.begin == p.begin || (e.begin < p.end && p.begin < e.end);
        };
        if (std::any_of(edits.begin(), edits.end(), overlaps)) continue;
        changed = true;
        edits.push_back({p.begin, p.end, p.begin == p.end ? p.before + text + p.after : text});
    }
    if (!changed) return std::nullopt;
    // The copy below only moves forward, so the edits must be in file order, which need not be
    // slot order.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.begin < b.begin; });

    std::string out;
    out.reserve(2 + unitBytes().size() + 1024);
    // Written even when the loaded bytes had no mark, because the output is UTF-16LE in either
    // case.
    out += "\xFF\xFE";
    const std::string_view units = unitBytes();
    // The first loaded unit not yet copied or replaced, counted in units and doubled for bytes. An
    // edit of [5, 9) copies bytes 0 to 9, writes its text and goes on from byte 18.
    std::size_t kept = 0;
    for (const Edit& e : edits) {
        out.append(units.substr(2 * kept, 2 * (e.begin - kept)));
        WriteWideText(out, e.text);
        kept = e.end;
    }
    out.append(units.substr(2 * kept));
    if (!appended.empty()) {
        std::u16string block = separator();
        for (std::size_t i = 0; i < appended.size(); ++i) {
            // Each entry already ends its line, so one more line end makes the blank line between
            // two, with none after the last.
            if (i > 0) block += u"\r\n";
            block += appended[i].key;
            block += appended[i].kind == EntryKind::NameEntry ? u" " : u"\r\n";
            block += appended[i].text;
            block += u"\r\n";
        }
        WriteWideText(out, block);
    }
    return out;
}

// The path must name the file that was loaded: the table does not remember it, and the whole file
// there is replaced.
bool DescriptionTable::Rewrite(std::string_view path, const DescriptionFields& fields) const
{
    // RewriteToBytes tests neither condition, so a caller using it directly must do so.
    if (readStatus_ != platform::ReadStatus::Ok || !isDisplayTextEncoding(encoding_)) return false;
    const std::optional<std::string> bytes = RewriteToBytes(fields);
    // No backup is made in this case, so an older .bak stays as it is.
    if (!bytes) return true;
    return platform::replaceFile(path, *bytes, platform::ReplaceOptions{.keepBackup = true}) ==
           platform::WriteStatus::Ok;
}

const std::u16string& DescriptionFields::key(EntrySlot slot) const noexcept
{
    switch (slot) {
    case EntrySlot::Name: return nameKey;
    case EntrySlot::Description: return descriptionKey;
    case EntrySlot::Effects: return effectsKey;
    }
    // Reached only by a value outside the enumeration; a reference has to be returned even then.
    return nameKey;
}

const std::u16string& DescriptionFields::textOf(EntrySlot slot) const noexcept
{
    switch (slot) {
    case EntrySlot::Name: return nameText;
    case EntrySlot::Description: return descriptionText;
    case EntrySlot::Effects: return effectsText;
    }
    return nameText;
}

std::u16string& DescriptionFields::textOf(EntrySlot slot) noexcept
{
    // The const overload does the choosing; without as_const this would call itself forever.
    // Removing const is allowed because the object here is not const.
    return const_cast<std::u16string&>(std::as_const(*this).textOf(slot));
}

}  // namespace orvale
