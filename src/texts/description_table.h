// The display-text file (data\text\export_ancillaries.txt) in memory: the
// whole file as 16-bit code units, the three entries of one ancillary found
// by plain search, and the rewrite that moves those three entries to the end.
//
// The file is never parsed into entries. An entry is a key in braces followed
// by its text; its span, the stretch that goes when it is replaced, runs from
// the "{" of its key up to (not including) the next "{" or the end of the text.
//
// Encoding. The table keeps every code unit of the file as it stands, so
// characters beyond U+00FF (such as U+2026 and U+2019, or surrogate pairs)
// survive a rewrite unchanged. 8-bit texts of the program (key names taken
// from records, the placeholder entries of a new ancillary) become code units
// by value: character c is code unit U+0000 + c, with no code page involved.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "texts/text_encoding.h"

namespace orvale {

// Path of the display-text file relative to the game folder.
inline constexpr std::string_view kDescriptionsFileName = "data\\text\\export_ancillaries.txt";

// How FindEntry reads the text after a key.
enum class EntryKind {
    NameEntry,  // key and text on one line ("{name} Display name")
    TextEntry,  // key alone on its line, text on the next
};

// The three entries of one ancillary.
enum class EntrySlot { Name = 0, Description = 1, Effects = 2 };

struct FoundEntry {
    bool found = false;
    // NameEntry: the run of non-blank code units at the key (normally the key
    // itself); TextEntry: "{" + key name + "}". Also set when not found.
    std::u16string keyText;
    // The entry's text: the rest of its line; nothing when the key is not in the file.
    std::optional<std::u16string> text;
};

// The six values of the block that Rewrite appends, in the order they are
// written. Keys are complete, with their braces.
struct DescriptionFields {
    std::u16string nameKey;
    std::u16string nameText;
    std::u16string descriptionKey;
    std::u16string descriptionText;
    std::u16string effectsKey;
    std::u16string effectsText;

    friend bool operator==(const DescriptionFields&, const DescriptionFields&) = default;
};

// 8-bit text as code units by value.
[[nodiscard]] std::u16string widenByValue(std::string_view text);

// Appends each character (by value) or code unit to `out` as one 16-bit
// little-endian code unit: no byte-order mark, no terminator, line ends
// untranslated.
void WriteWideText(std::string& out, std::string_view text);
void WriteWideText(std::string& out, std::u16string_view text);

class DescriptionTable {
public:
    // Code units that Rewrite writes between the kept text and the new block:
    // a line end, "¬" and fifteen "-", a line end and a blank line.
    static const std::u16string& separator();

    // Reads the whole file (platform::readDataFile, with its size limit).
    // False when it cannot be read: missing, not a regular file, too large or
    // changing while read; the table is then left empty. An empty file loads
    // as an empty text. Any file that is read is decoded by the rule of
    // LoadFromBytes, whatever its encoding; encoding() tells whether it may
    // be rewritten.
    bool Load(std::string_view path);

    // Why the last Load cannot be used for editing, as the message to show
    // for the file at `path`; nothing when it can. A file that cannot be read
    // gives "Error loading " + path (or its size and the limit, or that it
    // kept changing); a file whose encoding the game does not read, or a Git
    // LFS pointer, gives the message that names it.
    [[nodiscard]] std::optional<std::string> loadProblem(std::string_view path) const;

    // Decodes a whole file's bytes. When they begin with FF FE the rest is
    // UTF-16LE, one code unit per byte pair, a last odd byte dropped.
    // Otherwise every byte is one code unit by value. Nothing ends the text
    // early: a U+0000 code unit is kept like any other. The second form takes
    // the bytes over, so that a UTF-16 file is held without a copy.
    void LoadFromBytes(std::string_view bytes);
    void LoadFromBytes(std::string&& bytes);

    // Searches the text for the first "{" + keyName + "}" (code units
    // compared exactly; the key name's characters by value) and records where
    // it was found for `slot`; a key that is not found clears the slot.
    // The text is the rest of the line that follows the run of non-blank
    // code units at the key and the blanks after it, line ends included: for
    // a TextEntry whose key stands alone, the next line; a text written on
    // the key's own line is taken as it stands. Texts are not cut here.
    FoundEntry FindEntry(EntrySlot slot, std::string_view keyName, EntryKind kind);

    // Writes, beside the file at `path`, FF FE, every code unit outside the
    // spans of the found entries, the separator and the block of `fields`,
    // then puts it in the place of the old file (platform::replaceFile). False
    // when any step failed; the file is then exactly as it was. Refused, with
    // nothing written, when the loaded bytes are not in a form this table
    // reads faithfully (isDisplayTextEncoding): their rewrite would ruin them.
    bool Rewrite(std::string_view path, const DescriptionFields& fields) const;

    // The bytes that Rewrite writes.
    [[nodiscard]] std::string RewriteToBytes(const DescriptionFields& fields) const;

    // The decoded text (a copy), its length in code units, one code unit;
    // and whether the file began with a byte-order mark.
    [[nodiscard]] std::u16string text() const;
    [[nodiscard]] std::size_t size() const noexcept { return count_; }
    [[nodiscard]] char16_t unitAt(std::size_t i) const noexcept
    {
        const char* p = data_.data() + offset_ + 2 * i;
        return static_cast<char16_t>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8));
    }
    // The code units as they lie in the file, two bytes each, low byte first.
    [[nodiscard]] std::string_view unitBytes() const noexcept { return {data_.data() + offset_, 2 * count_}; }
    [[nodiscard]] bool hadByteOrderMark() const noexcept { return hadByteOrderMark_; }
    // The encoding of the bytes last loaded.
    [[nodiscard]] TextEncoding encoding() const noexcept { return encoding_; }
    // How the last Load's read went, and the file's size as it found it.
    [[nodiscard]] platform::ReadStatus readStatus() const noexcept { return readStatus_; }
    [[nodiscard]] unsigned long long fileSize() const noexcept { return fileSize_; }
    // Position of the "{" of the slot's key, when found.
    [[nodiscard]] std::optional<std::size_t> position(EntrySlot slot) const noexcept;
    // Half-open [begin, end) spans that a rewrite removes, in text order,
    // each once even when two slots found the same key.
    [[nodiscard]] std::vector<std::pair<std::size_t, std::size_t>> removedSpans() const;

private:
    [[nodiscard]] std::size_t findUnit(char16_t unit, std::size_t from) const noexcept;
    [[nodiscard]] std::size_t findKey(std::u16string_view key) const;

    std::string data_;
    std::size_t offset_ = 0;
    std::size_t count_ = 0;
    bool hadByteOrderMark_ = false;
    TextEncoding encoding_ = TextEncoding::Empty;
    // A table that was never loaded holds the empty text of an empty file.
    platform::ReadStatus readStatus_ = platform::ReadStatus::Ok;
    unsigned long long fileSize_ = 0;
    std::array<std::optional<std::size_t>, 3> positions_{};
};

}  // namespace orvale
