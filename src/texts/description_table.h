// The display-text file (data\text\export_ancillaries.txt) in memory: the
// whole file as 16-bit code units, the three entries of one ancillary found
// by plain search, and the edit that writes their texts back.
//
// The file is never parsed into entries, and it is edited as a document: an
// entry that is in the file keeps its key, the blanks after it, its line
// ends and every line around it (comment lines among them); only the code
// units of its text change, and only when its text did. Entries that are not
// in the file are appended at its end, after one separator line.
//
// An entry is a key in braces followed by its text. Its text is the rest of
// the key's line after the blanks there, or, when nothing stands there, the
// first later line that is neither blank nor a comment (a line beginning
// with "\u00AC"); it ends at the line's end or at a "{", where the game
// begins the next entry.
//
// Encoding. The table keeps every code unit of the file as it stands, so
// characters beyond U+00FF (such as U+2026 and U+2019, or surrogate pairs)
// survive an edit unchanged. 8-bit texts of the program (key names taken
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
    // The entry's text; nothing when the key is not in the file.
    std::optional<std::u16string> text;
};

// The three keys and texts of one ancillary, in the order name, description,
// effects description. Keys are complete, with their braces; a key is
// written only when its entry is appended.
struct DescriptionFields {
    std::u16string nameKey;
    std::u16string nameText;
    std::u16string descriptionKey;
    std::u16string descriptionText;
    std::u16string effectsKey;
    std::u16string effectsText;

    [[nodiscard]] const std::u16string& key(EntrySlot slot) const noexcept;
    [[nodiscard]] const std::u16string& textOf(EntrySlot slot) const noexcept;
    [[nodiscard]] std::u16string& textOf(EntrySlot slot) noexcept;

    friend bool operator==(const DescriptionFields&, const DescriptionFields&) = default;
};

inline constexpr EntrySlot kEntrySlots[3] = {EntrySlot::Name, EntrySlot::Description, EntrySlot::Effects};

// 8-bit text as code units by value.
[[nodiscard]] std::u16string widenByValue(std::string_view text);

// Appends each character (by value) or code unit to `out` as one 16-bit
// little-endian code unit: no byte-order mark, no terminator, line ends
// untranslated.
void WriteWideText(std::string& out, std::string_view text);
void WriteWideText(std::string& out, std::u16string_view text);

class DescriptionTable {
public:
    // Code units written before entries appended at the end of the file: a
    // line end (closing the last line), "¬" and fifteen "-", a line end and a
    // blank line.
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
    // compared exactly; the key name's characters by value) that does not
    // stand on a comment line, which the game skips, and records for
    // `slot` where it was found and where its text lies; a key that is not
    // found is recorded as missing. The text is read by the rule at the top
    // of this file (both kinds alike) and is not cut.
    FoundEntry FindEntry(EntrySlot slot, std::string_view keyName, EntryKind kind);

    // The file's bytes with the texts of `fields` written in, for the slots
    // searched by FindEntry; nothing when no text differs from the one found
    // (an empty text for a missing entry), so that nothing need be written.
    // Otherwise: FF FE, then the loaded code units, in which the text of
    // each found entry whose text changed is replaced where it stands (a
    // text put where there was none goes on the key's line for a NameEntry,
    // on a line of its own after the key for a TextEntry); then, when any
    // entry is missing, the separator and every missing entry in slot order
    // ("{key} text" for a NameEntry, "{key}", a line end and the text for a
    // TextEntry; each ended by CR LF, a blank line between two). Two slots
    // that found the same key write the first changed text once.
    // Texts are written as they are: the caller keeps line ends and "{" out
    // of them (see textStartsLine).
    [[nodiscard]] std::optional<std::string> RewriteToBytes(const DescriptionFields& fields) const;

    // Writes the bytes of RewriteToBytes beside the file at `path` and puts
    // them in the place of the old file, which is kept as `path` + ".bak"
    // (platform::replaceFile). True when written, and when nothing needed
    // writing (the file is then not touched); false when any step failed,
    // the file then being exactly as it was. Refused, with nothing written,
    // when the loaded bytes are not in a form this table reads faithfully
    // (isDisplayTextEncoding): their rewrite would ruin them.
    bool Rewrite(std::string_view path, const DescriptionFields& fields) const;

    // Whether the slot's text, as written, begins a line of the file, where
    // a leading "¬" would turn it into a comment line the game skips.
    [[nodiscard]] bool textStartsLine(EntrySlot slot) const noexcept;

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
    // The half-open stretch [begin, end) of code units that holds the slot's
    // text, when found (empty, at the place a text would go, when the entry
    // has none).
    [[nodiscard]] std::optional<std::pair<std::size_t, std::size_t>> textSpan(EntrySlot slot) const noexcept;

private:
    // Where one found entry's text lies.
    struct Place {
        std::size_t key = 0;
        std::size_t begin = 0;
        std::size_t end = 0;
        // Written around a text put where the entry had none.
        std::u16string before;
        std::u16string after;
        bool startsLine = false;
    };
    struct Slot {
        bool searched = false;
        EntryKind kind = EntryKind::NameEntry;
        std::optional<Place> place;  // nothing: the key is not in the file
        std::u16string loadedText;
    };

    [[nodiscard]] std::size_t findKey(std::u16string_view key) const;
    // Whether unit i stands on a comment line (one beginning with "¬").
    [[nodiscard]] bool onCommentLine(std::size_t i) const noexcept;
    [[nodiscard]] Place placeText(std::size_t key, std::size_t keyLength, EntryKind kind) const;
    [[nodiscard]] std::u16string lineEndAt(std::size_t i) const;

    std::string data_;
    std::size_t offset_ = 0;
    std::size_t count_ = 0;
    bool hadByteOrderMark_ = false;
    TextEncoding encoding_ = TextEncoding::Empty;
    // A table that was never loaded holds the empty text of an empty file.
    platform::ReadStatus readStatus_ = platform::ReadStatus::Ok;
    unsigned long long fileSize_ = 0;
    std::array<Slot, 3> slots_{};
};

}  // namespace orvale
