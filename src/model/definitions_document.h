// The definitions file as a document that Save edits: the bytes that were
// read, with only the lines of changed fields put in the writer's form, new
// blocks added where their kind ends, and everything else (comments, blank
// lines, lines the reader does not know, triggers it did not attach) kept
// byte for byte. Before anything replaces the file, the new bytes are read
// back and must give the records meant.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/definitions_reader.h"
#include "model/records.h"
#include "platform/clock.h"

namespace orvale {

// The line end a file uses: that of its first line ("\r\n", "\n" or "\r");
// CR LF for a file with none.
[[nodiscard]] std::string_view lineEndOf(std::string_view bytes) noexcept;

// A record read from the file that is to hold `next`.
struct RecordEdit {
    int record = -1;  // index in the records of the read (and of its layouts)
    AncillaryRecord next;
};

struct DocumentSave {
    // The new file.
    std::string bytes;
    // What reading `bytes` back must give where it is not the records read:
    // each changed record by its index, as meant, with what the file keeps
    // that a record cannot hold (effect lines past the 255 characters,
    // conditions past the fifteenth) in the reader's terms; then the
    // records added, after the records read.
    std::map<int, AncillaryRecord> meant;
    RecordList added;
    // New trigger blocks written (for ancillaries that had none).
    int newTriggers = 0;
    // False when no record changed and none was added: `bytes` are the old ones.
    bool changed = false;
};

// The new file for `bytes` (read into `records` with `report`) with `edits`
// made and `added` appended. A record changes only in the fields whose value
// differs from its read one: those lines are rewritten in the writer's form
// with the file's line end (an inline comment stays on the lines whose value
// ends at a blank: "Image", "Description", "Effect", "WhenToTest"; it goes
// on the others, where it would join the value), a field that
// appears gets one line beside its neighbours, one that vanishes loses its
// lines; effects and conditions are compared entry by entry, so unchanged
// ones keep their lines. An "AcquireAncillary" line keeps the name it has.
// A record that gets its first trigger has its trigger block added after the
// last trigger block; an added record's definition block goes after the last
// definition block and its trigger block after the last trigger block. When
// the file begins with the writer's own header and something changed, its
// time line becomes `time`; no header is ever added.
[[nodiscard]] DocumentSave editDefinitions(std::string_view bytes, const ReadReport& report,
                                           const RecordList& records, const std::vector<RecordEdit>& edits,
                                           const std::vector<AncillaryRecord>& added,
                                           const platform::LocalTime& time);

// Reads `save.bytes` back and compares them with what was meant: every
// record field for field (the records read, where `save` means no other),
// the same triggers attached to them (and as many kept beside them), the
// same lines kept that the reader does not know. Empty when all holds;
// otherwise the user's message of what a save of these bytes would have
// lost. `before` and `records` are the read the edits were made on.
[[nodiscard]] std::string readBackLosses(const DocumentSave& save, const ReadReport& before, const RecordList& records);

// For tests: a fault put into the new bytes after they are made and before
// they are read back, as a writer with a fault would make them. Empty: none.
void setDocumentFault(std::function<void(std::string&)> fault);

}  // namespace orvale
