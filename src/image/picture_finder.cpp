/*
 * Describes the picture dialog, shows it through the window services and reduces the chosen path
 * to a file name.
 */
#include "image/picture_finder.h"

#include <string>

#include "platform/paths.h"

namespace orvale {

OpenFileRequest pictureOpenRequest(std::string_view gameFolder)
{
    OpenFileRequest request;
    request.title = "Locate Picture";
    request.filterName = "TGA Files (*.tga)";
    request.pattern = "*.tga";
    request.startFolder = std::string(gameFolder) + std::string(kFindStartFolder);
    request.defaultExtension = "tga";
    return request;
}

ShortText chosenPictureName(std::string_view chosenPath)
{
    return ShortText(platform::fileNameOf(chosenPath));
}

std::optional<ShortText> choosePicture(std::string_view gameFolder, WindowServices& services)
{
    const std::optional<std::string> chosen = services.chooseOpenFile(pictureOpenRequest(gameFolder));
    if (!chosen) return std::nullopt;
    return chosenPictureName(*chosen);
}

}  // namespace orvale
