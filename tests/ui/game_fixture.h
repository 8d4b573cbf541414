// A small game folder for the window tests, written into a temporary folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/temp_folder.h"

namespace orvale::test {

struct Rgb {
    std::uint8_t r, g, b;
};

// A 33 x 41 picture of one colour, uncompressed at 24 bits, bottom row first.
[[nodiscard]] std::string solidTga(Rgb colour, int width = 33, int height = 41);

// Three ancillaries: alpha (effects Influence 1 and Command 2, picture
// alpha.tga), beta (Command 3, ExcludeCultures roman, picture beta.tga) and
// gamma (Influence 2, a picture that does not exist); triggers for alpha and
// beta; the display texts of alpha; the enumeration file.
void writeSampleGame(const TempFolder& folder);

inline constexpr Rgb kAlphaColour{10, 200, 30};
inline constexpr Rgb kBetaColour{200, 10, 10};

// The folder's path without its final separator, as a working directory.
[[nodiscard]] std::string workingDirectoryOf(const TempFolder& folder);

// The definitions file as it stands on disk.
[[nodiscard]] std::string definitionsOf(const TempFolder& folder);

}  // namespace orvale::test
