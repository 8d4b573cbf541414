// Inside the platform layer only: what the reads and the replacement of
// files share, on paths already resolved.
#pragma once

#include <cstddef>
#include <string>

#include "platform/files.h"

namespace orvale::platform::detail {

// What is at a path, links followed.
enum class FileKind { Missing, Folder, Other, Regular };
[[nodiscard]] FileKind kindOf(const std::string& resolved);

// Sets what lastWriteFailureReason tells, for a write refused before the
// replacement is reached.
void setWriteFailureReason(std::string reason);

// readDataFile on a resolved path.
[[nodiscard]] FileRead readResolved(const std::string& resolved, std::size_t limit);

}  // namespace orvale::platform::detail
