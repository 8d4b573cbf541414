// Messages for a data file (the display-text file, the enumeration file)
// that could not be read whole.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"

namespace orvale {

// The message for a read of `path` that ended in `status` with the file's
// `size`: `missingMessage` for a file that is missing or not a regular file
// (a FIFO, a device or a folder is treated as missing); for a file above the
// limit, its size and the limit; for a file that kept changing, that.
// Empty for a read that went well.
[[nodiscard]] std::string dataFileReadMessage(std::string_view path, platform::ReadStatus status,
                                              unsigned long long size, std::string_view missingMessage);

// "1,234,567": a number of bytes as a message shows it.
[[nodiscard]] std::string withThousandsSeparators(unsigned long long n);

}  // namespace orvale
