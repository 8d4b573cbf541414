// The "Find" button beside the "Image:" box: the file-open dialog for a
// picture, and the name it gives the ancillary.
#pragma once

#include <optional>
#include <string_view>

#include "model/fixed_text.h"
#include "workspace/window_services.h"

namespace orvale {

// The starting folder of the dialog, after the game folder.
inline constexpr std::string_view kFindStartFolder = "data\\ui\\ancillaries\\";

// "Locate Picture", one filter "TGA Files (*.tga)" with "*.tga", starting in
// GameFolder + "data\ui\ancillaries\", default extension "tga".
[[nodiscard]] OpenFileRequest pictureOpenRequest(std::string_view gameFolder);

// The name an ancillary keeps of a chosen file: its name with its extension
// and without its folder, cut to the 63 characters an image name holds.
[[nodiscard]] ShortText chosenPictureName(std::string_view chosenPath);

// Shows the dialog; the name of the chosen file, or nothing when cancelled.
[[nodiscard]] std::optional<ShortText> choosePicture(std::string_view gameFolder, WindowServices& services);

}  // namespace orvale
