// Whole-file reading and safe whole-file writing (the replacement itself is
// in replace_file.h). Every path goes through resolvePath first, so the
// game's spelling of paths works on every system.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_stamp.h"
#include "platform/replace_file.h"

namespace orvale::platform {

// Reading. Every read opens only a regular file (after following links):
// a FIFO, a device, a socket or a folder is never read, and nothing waits on
// opening or reading one. Sizes are checked before anything is read or
// room is made for it.

// The largest data file read whole: a hundred times the largest real mod.
inline constexpr std::size_t kMaxDataFileSize = std::size_t{64} << 20;

enum class ReadStatus {
    Ok,
    Missing,     // missing, unreadable, path too long, a folder
    NotRegular,  // exists, but after following links is not a regular file (FIFO, device, socket)
    TooLarge,    // its size is over the limit: nothing was read
    Changing,    // its size or time changed during the read, and again during a second one
};

struct FileRead {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes;  // what was read: the whole file (Ok), the second read (Changing), else nothing
    // The file's size in bytes as the read found it (for TooLarge, the size
    // that was refused); 0 when it is Missing or NotRegular.
    unsigned long long size = 0;
    // The stamp of the file as the bytes were read from it (Ok only), to be
    // compared with a later fileStamp of the same path.
    std::optional<FileStamp> stamp;
};

// The whole file, without line-end translation, when its size is at most
// `limit`. A file that changes while it is read (another program rewriting
// it in place) is read once more; when it changes again, the second read is
// handed over as Changing.
[[nodiscard]] FileRead readDataFile(std::string_view path, std::size_t limit = kMaxDataFileSize);

// At most `maxBytes` of the start of a regular file: a longer file is Ok,
// read that far and no further (`size` then tells its full size). Checked
// for changes like readDataFile.
[[nodiscard]] FileRead readFilePrefix(std::string_view path, std::size_t maxBytes);

// readDataFile with its limit: the bytes when the read is Ok, nothing in
// every other case (a changing file included).
[[nodiscard]] std::optional<std::string> readFile(std::string_view path);

// Bytes the file layer has read from files since the last reset, so that a
// test can show nothing was read beyond a limit.
void resetBytesReadCount();
[[nodiscard]] unsigned long long bytesReadCount();

// Appends `bytes` to the end of `path`, creating it when missing, through
// replaceFile and with its guarantee: on failure the file is exactly as it
// was. OpenFailed, with nothing written, when the file is there but cannot
// be read whole as it stands (not a regular file, too large, changing).
// lastWriteFailureReason tells why it failed, as for replaceFile.
WriteStatus appendToFile(std::string_view path, std::string_view bytes);

[[nodiscard]] bool fileExists(std::string_view path);

[[nodiscard]] bool isDirectory(std::string_view path);
// Names of the entries of a folder (no "." or ".."); empty when it cannot be read.
[[nodiscard]] std::vector<std::string> listDirectory(std::string_view path);

// Text-mode access to the one-line settings file: on Windows a CR LF arrives
// as LF. At most `maxChars` characters of the first line are read; a line end,
// if present, stays in the text. Nothing when it is not a regular file.
[[nodiscard]] std::optional<std::string> readTextLine(std::string_view path, std::size_t maxChars);
// Writes `text` as a text-mode write would (LF as CR LF on Windows), through
// replaceFile: false when the file cannot be written, leaving it as it was.
// A settings file that is not a regular file is read as missing and never written.
bool writeTextFile(std::string_view path, std::string_view text);

}  // namespace orvale::platform
