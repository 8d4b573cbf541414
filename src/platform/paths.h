// Paths as the game and its files spell them, mapped onto the file system.
//
// Data paths are built by plain concatenation of the game folder and a
// relative path written with backslashes ("data\text\export_ancillaries.txt").
// On Windows they are used as they stand. Elsewhere "\" is a separator too,
// and a component that does not exist with its exact letter case is looked up
// without regard to case, one component at a time, the way the game's own
// file system behaves.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvale::platform {

// The longest full path any file operation accepts. Longer paths are refused
// as if the file could not be opened.
inline constexpr std::size_t kMaxPathLength = 255;

// "\" on Windows, "/" elsewhere: the separator appended to a chosen folder.
[[nodiscard]] char nativeSeparator() noexcept;
// True for "\" everywhere and also "/" (both separate components on every platform we run on).
[[nodiscard]] bool isSeparator(char c) noexcept;

// The process's working directory as the system spells it, without a final
// separator except at a root such as "/" or "C:\" (which keeps its own).
[[nodiscard]] std::string currentDirectory();

// Maps a path in the game's spelling to the path to open on this system:
// nothing when it exceeds kMaxPathLength. Components that exist are matched
// without regard to case where the exact spelling does not exist; the rest
// of the path is kept as given (so a file about to be created keeps its name).
[[nodiscard]] std::optional<std::string> resolvePath(std::string_view gamePath);

// The last component of a path (after its last separator of either kind).
[[nodiscard]] std::string_view fileNameOf(std::string_view path) noexcept;

}  // namespace orvale::platform
