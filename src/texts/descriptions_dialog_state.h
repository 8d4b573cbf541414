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
//      effectsText into 1036.
//   4. On Save, copy the three editable controls back into fields().nameText,
//      descriptionText and effectsText, call Save(), then close the dialog
//      whatever it returned. On Cancel just close: nothing is written.
//
// Texts are UTF-16 code units (std::u16string; QString converts both ways
// without loss), so characters beyond U+00FF that stand in the file, such as
// "…", come back unchanged when the texts are saved again. The key names
// arrive as the 8-bit text of the records and are widened by value, the way
// the window shows every 8-bit text (Latin-1).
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
    // Save keeps at most this many code units of each text (a surrogate pair
    // is never split). The texts are cut to the same lengths when the dialog
    // opens, so that the fields show exactly what Save would write.
    static constexpr std::size_t kMaxNameTextUnits = 62;
    static constexpr std::size_t kMaxTextUnits = 254;
    // The main window's "Description:" and "EffectsDescription:" fields give
    // at most this many characters of a key name.
    static constexpr std::size_t kMaxKeyNameChars = 254;

    DescriptionsDialogState(std::string_view gameFolder, std::string_view nameKeyName,
                            std::string_view descriptionKeyName, std::string_view effectsKeyName);

    // Loads the display-text file and fills the six fields from the three
    // entries. When the file cannot be read: shows "Error loading " + the
    // full path (or, for a file above the size limit, its size and the
    // limit) and returns false. So also, with the message that names it, for
    // a file in an encoding the game does not read and for a Git LFS pointer.
    bool Open(WindowServices& services);

    // Rewrites the file with the three entries moved to its end, holding the
    // present field texts. Line breaks typed into a text are written as CR LF.
    // On failure shows "Failed to save, could not open file " + the full
    // path; the file is then as it was. A file that Open refused is never
    // written: Save shows Open's message again. Returns whether the file was
    // written.
    bool Save(WindowServices& services);

    [[nodiscard]] DescriptionFields& fields() noexcept { return fields_; }
    [[nodiscard]] const DescriptionFields& fields() const noexcept { return fields_; }
    // The full path of the display-text file.
    [[nodiscard]] const std::string& path() const noexcept { return path_; }
    [[nodiscard]] const DescriptionTable& table() const noexcept { return table_; }

private:
    std::string path_;
    std::string nameKeyName_;
    std::string descriptionKeyName_;
    std::string effectsKeyName_;
    DescriptionTable table_;
    DescriptionFields fields_;
};

// At most `maxUnits` code units of `text`, without splitting a surrogate pair.
[[nodiscard]] std::u16string cutToUnits(std::u16string_view text, std::size_t maxUnits);
// Every LF not preceded by CR, and every CR not followed by LF, becomes CR LF.
[[nodiscard]] std::u16string withCrLfLineEnds(std::u16string_view text);

}  // namespace orvale
