// Creation of a new ancillary: its record with default fields and trigger,
// the entries appended to the enumeration and display-text files, and the
// "Create New Ancillary" dialog without its window.
//
// How the window uses NewAncillaryDialogState: the Name field is bound to
// `name` (8-bit text, as every name of the records), the "Create enum
// entries" check box (1015) to `createEnumEntries` and "Create descriptions
// entries" (1016) to `createDescriptionEntries`; both start ticked and the
// name empty. On "Create" the window copies the two check boxes in and calls
// CreateFromTyped() with the Name field's text: on true it closes the dialog with OK and the caller takes
// record(); on false a message has been shown and the dialog stays open.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/records.h"

namespace orvale {

class WindowServices;

// Path of the enumeration file relative to the game folder.
inline constexpr std::string_view kEnumsFileName = "data\\export_descr_ancillary_enums.txt";

// The longest name for which every field of the new record (the trigger's
// name "trigger_" + name among them) holds its full value.
inline constexpr std::size_t kMaxNewAncillaryName = 55;

// The record of a new ancillary named `name`: picture "scribe_ancillary.tga",
// description keys name + "_desc" and name + "_effects_desc", one effect
// "Influence  1/", and the trigger "trigger_" + name tested at
// "CharacterTurnEnd" with the condition "EndedInSettlement" and chance "10".
[[nodiscard]] AncillaryRecord BuildNewAncillary(std::string_view name);

// The name as the dialog uses it: every space (only the space) becomes "_".
[[nodiscard]] std::string NewAncillaryName(std::string_view typed);

// Why `name` (after NewAncillaryName) cannot be used for a new ancillary,
// as the text to show; nothing when it can. Refused: an empty name, one
// longer than kMaxNewAncillaryName, one holding ";" or a blank (tab, line
// break...) or a NUL, one holding "{" or "}" (which would end or begin the
// key of its display-text entries), one that the definitions file would not
// give back as written, and one already used by a record of `records`.
[[nodiscard]] std::optional<std::string> NewAncillaryNameProblem(std::string_view name, const RecordList& records);

// Why a name typed as UTF-16 code units cannot be taken as 8-bit text: the
// message naming its first character beyond U+00FF; nothing when it can.
[[nodiscard]] std::optional<std::string> TypedNameProblem(std::u16string_view typed);

// The name of the first record that differs from `name` in letter case alone
// (ASCII and Latin-1 letters), if any.
[[nodiscard]] std::optional<std::string> NameDifferingOnlyInCase(std::string_view name, const RecordList& records);

// What an append did: whether the file was written, and when it was not,
// the message to show.
struct AppendResult {
    bool written = false;
    std::string message;
    explicit operator bool() const noexcept { return written; }
};

// Append to gameFolder + the file's relative path (created when missing),
// through platform::appendToFile: on failure the file is exactly as it was,
// and the message is "Failed to open file " + the full path. The file is
// first read whole (platform::readDataFile); nothing is appended to a file
// that is not a regular file, is above the size limit, is a Git LFS pointer
// or is in a form the new lines would ruin, and the message then says which.
//
// The enumeration file gains the lines name, description and
// effectsDescription, each ended by CR LF, one byte per character; it takes
// them when it is 8-bit text or UTF-8, and refuses every UTF-16 form.
AppendResult AppendEnumEntries(std::string_view gameFolder, const AncillaryRecord& record);
// The display-text file gains three placeholder entries in its own form:
// as UTF-16LE code units when it holds UTF-16LE with its byte-order mark; a
// file that is missing or empty starts with the mark FF FE, without which it
// would be read back as 8-bit text; a file of 8-bit text gains them one byte
// per character, so that it stays the 8-bit file it was. Every other form
// (isDisplayTextEncoding) is refused.
AppendResult AppendDescriptionEntries(std::string_view gameFolder, const AncillaryRecord& record);

// The placeholder entries, as characters before encoding.
[[nodiscard]] std::string descriptionEntriesText(const AncillaryRecord& record);
[[nodiscard]] std::string enumEntriesText(const AncillaryRecord& record);

class NewAncillaryDialogState {
public:
    std::string name;
    bool createEnumEntries = true;
    bool createDescriptionEntries = true;

    // The dialog's "Create": turns the spaces of `name` into "_", refuses a
    // name that NewAncillaryNameProblem names (showing why; nothing is
    // written), asks before taking a name that differs from an existing one
    // only in letter case (No: nothing is written, the dialog stays open),
    // else builds the record and appends the entries whose option is ticked. A failed append shows its message ("Failed to open file " +
    // that file's full path, or why the file was not touched); the other
    // file is still appended and the ancillary still created. True when the
    // dialog closes with OK.
    bool Create(std::string_view gameFolder, const RecordList& records, WindowServices& services);
    // "Create" with the name as typed into the window's field: a name holding
    // a character beyond U+00FF is refused with TypedNameProblem's message;
    // otherwise each code unit becomes the 8-bit character of its value.
    bool CreateFromTyped(std::u16string_view typed, std::string_view gameFolder, const RecordList& records,
                         WindowServices& services);

    [[nodiscard]] const AncillaryRecord& record() const noexcept { return record_; }

private:
    AncillaryRecord record_;
};

}  // namespace orvale
