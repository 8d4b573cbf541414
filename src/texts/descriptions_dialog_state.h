// The "Edit Descriptions" dialog without its window: what its six fields
// hold when it opens, and what Save does with them.
//
// How the window uses it:
//   1. Construct it with the game folder and the three key names: the `name`
//      of the workspace's workingCopy, and the present contents of the main
//      window's "Description:" and "EffectsDescription:" fields (which may
//      hold edits not yet committed). The Edit button does nothing when the
//      "Ancillary:" list is empty.
//   2. Call Open() before the dialog is shown. On false the message has been
//      shown; close the dialog at once.
//   3. Copy the six members of fields() into the controls: nameKey into 1031
//      (read-only), nameText into 1032, descriptionKey into 1033 (read-only),
//      descriptionText into 1034, effectsKey into 1035 (read-only),
//      effectsText into 1036. Each text field takes at most limit(slot)
//      code units.
//   4. On Save, put each editable field's text back into fields() (a field
//      the user did not edit gives back exactly the loaded text, see
//      mergeTypedText), call Save(), and close the dialog only when it
//      returned true; on false the message has been shown and the dialog
//      stays open with the texts as they are. On Cancel just close: nothing
//      is written.
//
// Texts are UTF-16 code units (std::u16string; QString converts both ways
// without loss), so characters beyond U+00FF that stand in the file, such as
// "…", come back unchanged. The key names arrive as the 8-bit text of the
// records and are widened by value, the way the window shows every 8-bit
// text (Latin-1).
//
// A line break inside a text is written in the game's notation, the two
// characters "\n"; a "\n" in the file is shown and kept as it stands.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "texts/description_table.h"

namespace orvale {

class WindowServices;

class DescriptionsDialogState {
public:
    // The room of the display-name field and of the two text fields, in code
    // units. A text loaded longer than its room keeps its whole length.
    static constexpr std::size_t kMaxNameTextUnits = 62;
    static constexpr std::size_t kMaxTextUnits = 254;
    // The main window's "Description:" and "EffectsDescription:" fields give
    // at most this many characters of a key name.
    static constexpr std::size_t kMaxKeyNameChars = 254;

    DescriptionsDialogState(std::string_view gameFolder, std::string_view nameKeyName,
                            std::string_view descriptionKeyName, std::string_view effectsKeyName);

    // Loads the display-text file and fills the six fields from the three
    // entries, each text whole. When the file cannot be read: shows "Error
    // loading " + the full path (or, for a file above the size limit, its
    // size and the limit) and returns false. So also, with the message that
    // names it, for a file in an encoding the game does not read and for a
    // Git LFS pointer.
    bool Open(WindowServices& services);

    // Writes the texts that differ from the loaded ones into the file (see
    // DescriptionTable::RewriteToBytes); with nothing changed nothing is
    // written. Line breaks in a text (CR LF, CR, LF) are written as "\n".
    // Refused with a message, nothing written, when a changed text holds a
    // "{", begins with "¬" where that begins a line, or is longer than its
    // limit. When the write fails: "Failed to save, could not open file " +
    // the full path; the file is then as it was. A file that Open refused is
    // never written: Save shows Open's message again. True when the file
    // holds the texts.
    bool Save(WindowServices& services);

    [[nodiscard]] DescriptionFields& fields() noexcept { return fields_; }
    [[nodiscard]] const DescriptionFields& fields() const noexcept { return fields_; }
    // The fields as Open filled them.
    [[nodiscard]] const DescriptionFields& loaded() const noexcept { return loaded_; }
    // The most code units the slot's text field takes: its room, or the
    // length of the text it was loaded with when that is longer.
    [[nodiscard]] std::size_t limit(EntrySlot slot) const noexcept;
    // The full path of the display-text file.
    [[nodiscard]] const std::string& path() const noexcept { return path_; }
    [[nodiscard]] const DescriptionTable& table() const noexcept { return table_; }

private:
    [[nodiscard]] std::optional<std::string> textProblem(EntrySlot slot, std::u16string_view text) const;

    std::string path_;
    std::string nameKeyName_;
    std::string descriptionKeyName_;
    std::string effectsKeyName_;
    DescriptionTable table_;
    DescriptionFields fields_;
    DescriptionFields loaded_;
};

// The text with every line break (CR LF, CR, LF, U+2028, U+2029) written as
// the two characters "\n".
[[nodiscard]] std::u16string withLineBreakNotation(std::u16string_view text);

// The text of a field after editing, from the text it was loaded with
// (`loaded`), the field's own text as it stood then (`shownAtLoad`, one code
// unit for each of `loaded`, some shown differently) and as it stands now.
// The stretch that changed, between the longest common start and end of
// the two shown texts, comes from `now` with its line breaks as "\n"; every
// unit before and after it is the loaded one. An untouched field thus gives
// `loaded` back unit for unit.
[[nodiscard]] std::u16string mergeTypedText(std::u16string_view loaded, std::u16string_view shownAtLoad,
                                            std::u16string_view now);

}  // namespace orvale
