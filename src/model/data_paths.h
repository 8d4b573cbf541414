// Where the game keeps the files the editor reads and writes: paths relative
// to the game folder, in the game's spelling. The platform layer maps them
// onto the file system; findings of orvale-check show them with "/".
#pragma once

#include <string_view>

namespace orvale {

// Every ancillary definition and every trigger.
inline constexpr std::string_view kDefinitionsFile = "data\\export_descr_ancillaries.txt";
// The display texts (name, description, effects description), 16-bit text.
inline constexpr std::string_view kDisplayTextsFile = "data\\text\\export_ancillaries.txt";
// The names the game enumerates, only ever appended to.
inline constexpr std::string_view kEnumerationsFile = "data\\export_descr_ancillary_enums.txt";
// The ancillaries' pictures, TGA files; the folder, ending in a separator.
inline constexpr std::string_view kPictureFolder = "data\\ui\\ancillaries\\";

}  // namespace orvale
