// What tells one state of a file from a later one, so that a caller can see
// whether another program wrote the file since it was read: its size and the
// time of its last write, as the file system keeps them. Asked again before
// a write and compared with ==.
#pragma once

#include <optional>
#include <string_view>

namespace orvale::platform {

struct FileStamp {
    unsigned long long size = 0;
    long long writeTime = 0;  // in the file system's own units (only compared, never shown)
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the regular file at `path` (the game's spelling of paths, as
// every call of the file layer takes; links followed, so a link's stamp is
// that of the file it names). Nothing for a path that is missing, a folder,
// a FIFO or a device: the caller tells "no file" from "a file" by it.
[[nodiscard]] std::optional<FileStamp> fileStamp(std::string_view path);

}  // namespace orvale::platform
