// Decoding of the TGA pictures the game uses for its ancillaries:
// uncompressed and run-length pictures, true-colour at 24 or 32 bits and
// colour-mapped at 8 bits with a colour map of 256 entries of 24 bits.
// The decoded pixels are held top row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace orvale {

// The result of a load. The values are distinct bits.
enum class TgaResult : unsigned {
    Ok = 1,            // the picture is decoded into pixels()
    OpenFailed = 2,    // the file cannot be opened for reading
    OutOfMemory = 4,   // a block cannot be allocated
    BadData = 8,       // the header or the file's length contradicts the picture
    Unsupported = 64,  // the picture uses a part of the format we do not read
};

[[nodiscard]] const char* toString(TgaResult result) noexcept;

// How far a load may go. A picture wider or higher than allowed is refused
// as Unsupported from its header, before anything is allocated for it;
// width(), height() and depth() then hold what the header claims.
struct TgaLimits {
    // No more of the file than this is read; bytes past it (such as the
    // footer of a TGA 2.0 file) are never looked at.
    std::size_t maxFileBytes = platform::kMaxDataFileSize;
    int maxWidth = 32767;
    int maxHeight = 32767;
};

// Bytes of pixel and palette blocks the decoder has allocated since the last
// reset, so that a test can show nothing beyond a picture's need was
// allocated. Counted on the one thread the decoder runs on.
void resetTgaAllocationCount() noexcept;
[[nodiscard]] unsigned long long tgaAllocationCount() noexcept;

class TgaImage {
public:
    static constexpr std::size_t kHeaderSize = 18;
    static constexpr std::size_t kPaletteSize = 768;  // 256 entries of 3 bytes

    // The most bytes a file of a width x height picture can need: header,
    // the longest identification field, the colour map and run-length data
    // at its worst, one packet of one byte and one pixel of four bytes for
    // every pixel. Uncompressed data is never longer.
    [[nodiscard]] static constexpr std::size_t maxFileBytesFor(int width, int height) noexcept
    {
        return kHeaderSize + 255 + kPaletteSize +
               static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * (1 + 4);
    }

    TgaImage() = default;

    // Reads the start of the file at `path` (the game's spelling), at most
    // limits.maxFileBytes, with one read, and decodes it. A file that is
    // missing or is not a regular file (a FIFO, a device) is OpenFailed, and
    // is not waited on.
    TgaResult load(std::string_view path, const TgaLimits& limits = {});
    // Decodes a file held in memory; load() uses it for the file's bytes.
    TgaResult loadFromMemory(std::span<const std::uint8_t> bytes, const TgaLimits& limits = {});
    TgaResult loadFromMemory(std::string_view bytes, const TgaLimits& limits = {});

    // Only meaningful after a load that returned Ok.
    [[nodiscard]] int width() const noexcept { return width_; }
    [[nodiscard]] int height() const noexcept { return height_; }
    [[nodiscard]] int depth() const noexcept { return depth_; }
    [[nodiscard]] int imageType() const noexcept { return imageType_; }
    // Bytes of pixel data: depth / 8 x width x height.
    [[nodiscard]] std::uint32_t dataSize() const noexcept { return dataSize_; }
    // Rows from the top row down. True-colour pixels read red, green, blue
    // (and alpha at 32 bits); colour-mapped pixels are palette indices.
    [[nodiscard]] std::span<const std::uint8_t> pixels() const noexcept { return pixels_; }
    // Colour-mapped pictures: 256 entries of red, green, blue. Empty otherwise.
    [[nodiscard]] std::span<const std::uint8_t> palette() const noexcept { return palette_; }

    // Exchanges the first and third byte of every pixel. Does nothing for
    // pixels of fewer than three bytes.
    void swapRedBlue() noexcept;

private:
    TgaResult decode(std::span<const std::uint8_t> file, const TgaLimits& limits);
    TgaResult decodeRunLength(std::span<const std::uint8_t> file, std::size_t dataStart);
    void readPalette(std::span<const std::uint8_t> file, std::size_t mapStart);
    void flipRows() noexcept;
    void release() noexcept;

    std::int16_t width_ = 0;
    std::int16_t height_ = 0;
    std::uint16_t depth_ = 0;
    std::int8_t imageType_ = 0;
    std::uint32_t dataSize_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::vector<std::uint8_t> palette_;
};

}  // namespace orvale
