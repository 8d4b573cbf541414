// Safe whole-file writing: a new file beside the old one, put in its place
// in one step once it is whole on the disk; and the fault plan by which
// tests make any step of it fail.
#pragma once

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
// `path`. On any failure the file at `path` (and its .bak) is exactly as it
// was and the new file is removed. The new file's name is no longer than the
// old one's (at most one character for one-letter names), so it fits
// wherever `path` does. Refused, with nothing changed:
// - a target that exists and, after following links, is not a regular file
//   (a folder, a FIFO, a device): OpenFailed, before anything is written;
//   nothing is ever written into such a thing or put in its place;
// - a read-only file, on every system, since Windows will not replace one:
//   ReplaceFailed, before anything is written;
// - with keepBackup, an old file that cannot be read whole as it stands (too
//   large, changing) or a .bak that is not a regular file: ReplaceFailed.
// Otherwise the new file takes the old one's permissions where the system
// has them.
WriteStatus replaceFile(std::string_view path, std::string_view bytes, ReplaceOptions options = {});

// Fault injection for tests: makes the replacement fail at a chosen step.
// Counting starts when a plan is set; steps are counted across all writes.
struct FaultPlan {
    int failWrite = 0;         // fail the k-th low-level write (1-based); 0: never
    bool failClose = false;    // fail the close of every new file
    bool failReplace = false;  // fail the final step that puts a new file in place
    bool failBackup = false;   // fail keeping the .bak
    bool failOpen = false;     // fail creating every new file
};
void setFaultPlan(const FaultPlan& plan);
void clearFaultPlan();
// Number of low-level writes performed since the plan was last set.
[[nodiscard]] int writesSinceFaultPlan();

}  // namespace orvale::platform
