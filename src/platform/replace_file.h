// Safe whole-file writing: a new file beside the old one, put in its place
// in one step once it is whole on the disk; and the fault plan by which
// tests make any step of it fail.
#pragma once

#include <string>
#include <string_view>

namespace orvale::platform {

enum class WriteStatus {
    Ok,
    OpenFailed,     // the new file could not be created beside the old one, or the target is no file to replace
    WriteFailed,    // a write or the close of the new file failed
    ReplaceFailed,  // the old file could not be replaced (read-only, held open on Windows) or backed up
};

struct ReplaceOptions {
    // Keep the file being replaced as `path` + ".bak" (replacing an older
    // one): a copy of its bytes, flushed to the disk like the new file.
    bool keepBackup = false;
};

// Writes `bytes` to a new file beside `path`, checks every write and the
// close, flushes it to the disk, and only then puts it in the place of
// `path`. On any failure the file at `path` is exactly as it was (its bytes,
// its names, its owner and permissions) and no new file is left.
//
// What the file is and stays:
// - a symbolic link stays a link: the file it names (through a chain of
//   links) takes the new bytes, its new file made beside it; the .bak is a
//   plain file beside the link;
// - a file with other names (hard links) is written over where it is, so
//   that every name sees the new bytes: first a copy of the old bytes is on
//   the disk (the .bak with keepBackup, which then takes the .bak's name
//   before the file is touched; else a temporary copy, removed afterwards);
//   should the write fail part way, the old bytes are put back and the
//   failure told. The .bak then holds the file's bytes, as the file does;
// - the new file takes the old one's permissions and, where the process may
//   give a file away, its owner and group.
//
// Temporary files are named kTemporaryPrefix followed by the end of the name
// they stand in for (temporaryNameFor), beside it, and are never longer than
// it (but for names of one or two characters), so they fit wherever the
// target does. One left by a save that was stopped (the program killed, the
// machine off) is removed by the next replacement of the same file.
//
// Refused, with nothing changed:
// - a target that exists and, after following links, is not a regular file
//   (a folder, a FIFO, a device): OpenFailed, before anything is written;
//   nothing is ever written into such a thing or put in its place;
// - a read-only file, on every system, since Windows will not replace one:
//   ReplaceFailed, before anything is written;
// - with keepBackup, an old file that cannot be read whole as it stands (too
//   large, changing) or a .bak that cannot be replaced (a folder, a FIFO, a
//   read-only file): ReplaceFailed. A save never goes on without its .bak:
//   should the copy fail to take the .bak's name once the new file is in
//   place, the old file is put back and the replacement fails.
WriteStatus replaceFile(std::string_view path, std::string_view bytes, ReplaceOptions options = {});

// The start of the name of every temporary file of the replacement.
inline constexpr std::string_view kTemporaryPrefix = "~~";
// The name of the temporary file that stands in for a file named `name`
// (a name, not a path): kTemporaryPrefix in the place of the name's first
// two characters, so "export_descr_ancillaries.txt" has
// "~~port_descr_ancillaries.txt"; never `name` itself.
[[nodiscard]] std::string temporaryNameFor(std::string_view name);

// Why the last replaceFile (or appendToFile, writeTextFile) failed, in the
// system's own words where it has some ("Permission denied", "No space left
// on device"); empty after one that succeeded.
[[nodiscard]] const std::string& lastWriteFailureReason();
// `firstLine`, then that reason on a second line: the message of a failed
// write (`firstLine` alone when no reason is known).
[[nodiscard]] std::string writeFailureMessage(std::string_view firstLine);

// Fault injection for tests: makes the replacement fail at a chosen step.
// Counting starts when a plan is set; steps are counted across all writes.
struct FaultPlan {
    int failWrite = 0;         // fail the k-th low-level write (1-based); 0: never
    bool failClose = false;    // fail the close of every new file
    bool failReplace = false;  // fail the final step that puts a new file in place
    bool failBackup = false;   // fail giving the .bak's name to the copy of the old file
    bool failOpen = false;     // fail creating every new file
};
void setFaultPlan(const FaultPlan& plan);
void clearFaultPlan();
// Number of low-level writes performed since the plan was last set.
[[nodiscard]] int writesSinceFaultPlan();

}  // namespace orvale::platform
