// The picture shown beside the ancillary on display: 33 x 41 pixels of four
// bytes each (blue, green, red, then a byte that is never shown), rows from
// the top down. It is the ancillary's TGA picture from the game's picture
// folder when that is a 33 x 41 picture at 24 or 32 bits, and the built-in
// placeholder otherwise. Nothing is kept between two builds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvale {

inline constexpr int kPreviewWidth = 33;
inline constexpr int kPreviewHeight = 41;
inline constexpr std::size_t kPreviewBytes = std::size_t{kPreviewWidth} * kPreviewHeight * 4;  // 5,412

// The picture folder as the preview spells it, after the game folder.
inline constexpr std::string_view kPreviewFolder = "DATA\\UI\\ANCILLARIES\\";

struct PreviewPicture {
    std::array<std::uint8_t, kPreviewBytes> bytes{};
    bool isPlaceholder = true;

    [[nodiscard]] const std::uint8_t* pixel(int x, int y) const noexcept
    {
        return bytes.data() + (static_cast<std::size_t>(y) * kPreviewWidth + static_cast<std::size_t>(x)) * 4;
    }
};

// The built-in placeholder: black lettering ("NO" over "PIC") on white.
[[nodiscard]] const PreviewPicture& placeholderPicture() noexcept;

// True when `imageName` names a file of the picture folder itself: not
// empty, and without a folder separator ("\" or "/") or "..".
[[nodiscard]] bool isPictureFileName(std::string_view imageName) noexcept;

// GameFolder + "DATA\UI\ANCILLARIES\" + imageName, joined with nothing between.
[[nodiscard]] std::string previewPicturePath(std::string_view gameFolder, std::string_view imageName);

// Reads and decodes the picture named `imageName` from the picture folder of
// `gameFolder`; the placeholder when it is missing, not a regular file, not
// decodable, not 33 x 41, not 24 or 32 bits, or when the name is not a plain
// file name (in which case no file is opened). At most
// TgaImage::maxFileBytesFor(33, 41) bytes of the file are read, and a
// picture whose header claims more than 33 x 41 is refused before the
// decoder allocates anything.
[[nodiscard]] PreviewPicture buildPreviewPicture(std::string_view gameFolder, std::string_view imageName);

}  // namespace orvale
