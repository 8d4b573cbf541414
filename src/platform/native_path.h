// Inside the platform layer only: turning the 8-bit paths of the program into
// std::filesystem paths and back. On Windows the C runtime and the "A" calls
// read 8-bit paths in the ANSI code page, while std::filesystem would read
// them as UTF-8; converting through the ANSI code page keeps every call on
// the same file. Elsewhere paths are bytes and pass unchanged.
#pragma once

#include <filesystem>
#include <string>

namespace orvale::platform::detail {

// An empty path stands for the working directory.
[[nodiscard]] std::filesystem::path toFsPath(const std::string& path);
[[nodiscard]] std::string fromFsPath(const std::filesystem::path& path);

}  // namespace orvale::platform::detail
