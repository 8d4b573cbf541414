/*
 * Turns the bytes of a TGA file into top-row-first pixels, with true-colour pixels and palette
 * entries in red, green, blue order. Both ways in, from a path or from memory, end in decode(),
 * which checks the header, locates the colour map and the pixel data, fills the pixel block by
 * copying or by unpacking runs, then reorders colours and rows. The order matters: the later steps
 * index without further checks because the earlier ones have proved the sizes. A failed load drops
 * its blocks but may leave header values in the size fields. The allocation counter is shared by
 * all images.
 */
#include "image/tga_image.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/files.h"

namespace orvale {

namespace {

// Header layout (multi-byte values little-endian).
constexpr std::size_t kIdLength = 0;
constexpr std::size_t kColourMapType = 1;
constexpr std::size_t kImageType = 2;
constexpr std::size_t kMapFirstEntry = 3;
constexpr std::size_t kMapLength = 5;
constexpr std::size_t kMapEntrySize = 7;
constexpr std::size_t kWidth = 12;
constexpr std::size_t kHeight = 14;
constexpr std::size_t kPixelDepth = 16;
constexpr std::size_t kDescriptor = 17;

constexpr unsigned kTopRowFirst = 0x20;   // descriptor bit 5
// The descriptor is compared as a whole number, so the top-row-first bit is accepted only with the
// lower bits clear: 0x20 passes, 0x28 is refused.
constexpr unsigned kMaxDescriptor = 32;
constexpr std::size_t kMaxPacketPixels = 128;

// Needs at + 1 inside `b`; decode() ensures it by checking the header's length first. The bytes
// 0x29 0x00 give 41.
std::uint16_t u16At(std::span<const std::uint8_t> b, std::size_t at) noexcept
{
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Sizes are read as signed, so 0xFFFF becomes -1 and fails decode()'s check for sizes below 1.
std::int16_t i16At(std::span<const std::uint8_t> b, std::size_t at) noexcept
{
    const std::uint16_t u = u16At(b, at);
    // Two's complement read without relying on a narrowing conversion.
    return u >= 0x8000 ? static_cast<std::int16_t>(static_cast<int>(u) - 0x10000) : static_cast<std::int16_t>(u);
}

unsigned long long gAllocated = 0;

// Fills `block` with the bytes [from, to), counting them.
template <class It>
void fillBlock(std::vector<std::uint8_t>& block, It from, It to)
{
    // Counted before the allocation is tried, so a block that could not be allocated is in the
    // total too.
    gAllocated += static_cast<unsigned long long>(to - from);
    block.assign(from, to);
}

bool isTrueColourDepth(unsigned depth) noexcept { return depth == 24 || depth == 32; }
bool isColourMappedDepth(unsigned depth) noexcept { return depth == 8; }

}  // namespace

void resetTgaAllocationCount() noexcept { gAllocated = 0; }

unsigned long long tgaAllocationCount() noexcept { return gAllocated; }

const char* toString(TgaResult result) noexcept
{
    switch (result) {
    case TgaResult::Ok: return "Ok";
    case TgaResult::OpenFailed: return "OpenFailed";
    case TgaResult::OutOfMemory: return "OutOfMemory";
    case TgaResult::BadData: return "BadData";
    case TgaResult::Unsupported: return "Unsupported";
    }
    return "?";
}

// Clearing alone would keep the capacity, hence the request to shrink. The size fields are left as
// they are.
void TgaImage::release() noexcept
{
    pixels_.clear();
    pixels_.shrink_to_fit();
    palette_.clear();
    palette_.shrink_to_fit();
}

// The handler here is for the file read, since loadFromMemory() turns its own allocation failures
// into a result. The pixels are copied out of the file's bytes, which can therefore go when this
// returns.
TgaResult TgaImage::load(std::string_view path, const TgaLimits& limits)
{
    release();
    try {
        const platform::FileRead file = platform::readFilePrefix(path, limits.maxFileBytes);
        if (file.status != platform::ReadStatus::Ok) return TgaResult::OpenFailed;
        return loadFromMemory(std::string_view(file.bytes), limits);
    } catch (const std::bad_alloc&) {
        release();
        return TgaResult::OutOfMemory;
    }
}

TgaResult TgaImage::loadFromMemory(std::string_view bytes, const TgaLimits& limits)
{
    // The bytes of a std::string are accessed as unsigned bytes: char and
    // unsigned char may alias each other.
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    return loadFromMemory(std::span<const std::uint8_t>(data, bytes.size()), limits);
}

TgaResult TgaImage::loadFromMemory(std::span<const std::uint8_t> whole, const TgaLimits& limits)
{
    // first() must not be asked for more than the span holds, hence the smaller of the two
    // lengths.
    const std::span<const std::uint8_t> bytes = whole.first(std::min(whole.size(), limits.maxFileBytes));
    // Frees the old blocks before decoding, so `whole` must not view this image's own pixels() or
    // palette().
    release();
    TgaResult result = TgaResult::OutOfMemory;
    try {
        result = decode(bytes, limits);
    } catch (const std::bad_alloc&) {
        result = TgaResult::OutOfMemory;
    }
    // A failed load keeps no half-decoded picture.
    if (result != TgaResult::Ok) release();
    return result;
}

TgaResult TgaImage::decode(std::span<const std::uint8_t> file, const TgaLimits& limits)
{
    const std::size_t size = file.size();
    if (size < kHeaderSize) return TgaResult::BadData;

    const unsigned idLength = file[kIdLength];
    const unsigned mapType = file[kColourMapType];
    // Read as a signed byte: types from 0x80 up turn negative, pass the upper limit below and are
    // refused later as neither colour-mapped nor true-colour.
    imageType_ = static_cast<std::int8_t>(file[kImageType] >= 0x80 ? static_cast<int>(file[kImageType]) - 0x100
                                                                     : static_cast<int>(file[kImageType]));
    width_ = i16At(file, kWidth);
    height_ = i16At(file, kHeight);
    // Cleared so that a refusal before the depth is read does not report the previous picture's
    // values.
    depth_ = 0;
    dataSize_ = 0;

    // Header checks, in this order.
    if (mapType > 1) return TgaResult::Unsupported;
    if (imageType_ > 11) return TgaResult::Unsupported;
    // Any colour map present must be exactly 256 entries of 3 bytes from index 0, because the
    // offsets below and readPalette() assume kPaletteSize bytes.
    if (mapType == 1 &&
        !(u16At(file, kMapFirstEntry) == 0 && u16At(file, kMapLength) == 256 && file[kMapEntrySize] == 24))
        return TgaResult::Unsupported;
    // From here on both sizes are positive, so casting them to unsigned types cannot produce huge
    // values.
    if (width_ < 1 || height_ < 1) return TgaResult::BadData;
    depth_ = file[kPixelDepth];
    if (file[kDescriptor] > kMaxDescriptor) return TgaResult::Unsupported;
    // Nothing has been allocated yet; width(), height() and depth() keep the
    // header's values, so that a caller can say what the picture claims.
    if (width_ > limits.maxWidth || height_ > limits.maxHeight) return TgaResult::Unsupported;

    const std::size_t bytesPerPixel = depth_ / 8u;
    // At most 32767 x 32767 x 31: computed wide, stored once the depth is known to be one we read.
    const std::uint64_t wideSize = std::uint64_t{bytesPerPixel} * static_cast<std::uint64_t>(width_) *
                                   static_cast<std::uint64_t>(height_);

    const std::size_t mapStart = kHeaderSize + idLength;
    const bool colourMapped = imageType_ == 1 || imageType_ == 9;
    const bool trueColour = imageType_ == 2 || imageType_ == 10;
    if (!colourMapped && !trueColour) return TgaResult::Unsupported;  // grey-scale and the rest

    // A true-colour picture may not carry a colour map, so its pixel data begins right after the
    // ID field.
    if (mapType != (colourMapped ? 1u : 0u)) return TgaResult::BadData;
    if (colourMapped ? !isColourMappedDepth(depth_) : !isTrueColourDepth(depth_)) return TgaResult::Unsupported;
    dataSize_ = static_cast<std::uint32_t>(wideSize);  // at most 32767 x 32767 x 4: fits

    const std::size_t dataStart = mapStart + (colourMapped ? kPaletteSize : 0);
    // Also keeps size - dataStart from wrapping in the checks that follow, and guarantees the
    // whole palette is there for readPalette().
    if (dataStart > size) return TgaResult::BadData;  // the ID field or the colour map is cut short

    if (imageType_ == 1 || imageType_ == 2) {
        // Bytes left over after the pixels are accepted and ignored.
        if (wideSize > size - dataStart) return TgaResult::BadData;
        fillBlock(pixels_, file.begin() + static_cast<std::ptrdiff_t>(dataStart),
                  file.begin() + static_cast<std::ptrdiff_t>(dataStart + dataSize_));
    } else {
        const TgaResult rle = decodeRunLength(file, dataStart);
        if (rle != TgaResult::Ok) return rle;
    }

    if (colourMapped)
        readPalette(file, mapStart);
    else
        swapRedBlue();

    // With the bit clear the file stores the bottom row first.
    if ((file[kDescriptor] & kTopRowFirst) == 0) flipRows();
    return TgaResult::Ok;
}

TgaResult TgaImage::decodeRunLength(std::span<const std::uint8_t> file, std::size_t dataStart)
{
    const std::size_t p = depth_ / 8u;
    const std::size_t size = file.size();
    // Every packet takes at least 1 + p bytes and yields at most 128 pixels,
    // so the file bounds the picture before anything is allocated.
    const std::uint64_t maxPixels = std::uint64_t{(size - dataStart) / (1 + p)} * kMaxPacketPixels;
    const std::uint64_t pixelCount = static_cast<std::uint64_t>(width_) * static_cast<std::uint64_t>(height_);
    // For 33 x 41 at 24 bits, 43 bytes of data hold at most 43 / 4 = 10 packets, or 1,280 pixels,
    // fewer than the 1,353 needed; 44 bytes could be enough.
    if (pixelCount > maxPixels) return TgaResult::BadData;

    gAllocated += dataSize_;
    pixels_.assign(dataSize_, 0);
    std::uint8_t* out = pixels_.data();
    const std::size_t end = dataSize_;
    std::size_t o = 0;
    std::size_t in = dataStart;
    // Each turn writes at least one pixel or returns, so the loop ends. A packet may run on from
    // one row into the next.
    while (o < end) {
        if (in >= size) return TgaResult::BadData;  // data ends before the picture does
        const unsigned h = file[in++];
        // The low seven bits hold the count less one, and the top bit marks a run: 0x82 repeats
        // one pixel 3 times, 0x02 is followed by 3 separate pixels.
        const std::size_t count = (h & 0x7Fu) + 1;
        const std::size_t bytes = count * p;
        if (bytes > end - o) return TgaResult::BadData;  // the packet runs past the picture's end
        if (h >= 0x80) {
            // `in` never exceeds `size`, so the subtraction cannot wrap.
            if (p > size - in) return TgaResult::BadData;
            for (std::size_t k = 0; k < count; ++k) std::memcpy(out + o + k * p, file.data() + in, p);
            in += p;
        } else {
            if (bytes > size - in) return TgaResult::BadData;
            std::memcpy(out + o, file.data() + in, bytes);
            in += bytes;
        }
        o += bytes;
    }
    return TgaResult::Ok;
}

void TgaImage::readPalette(std::span<const std::uint8_t> file, std::size_t mapStart)
{
    fillBlock(palette_, file.begin() + static_cast<std::ptrdiff_t>(mapStart),
              file.begin() + static_cast<std::ptrdiff_t>(mapStart + kPaletteSize));
    // The map is stored blue first; swapping the outer bytes of each entry gives red, green, blue.
    for (std::size_t i = 0; i + 2 < palette_.size(); i += 3) std::swap(palette_[i], palette_[i + 2]);
}

// Its own inverse: decode() calls it to get red first, and a second call restores the file's
// order.
void TgaImage::swapRedBlue() noexcept
{
    const std::size_t p = depth_ / 8u;
    if (p < 3 || width_ < 1 || height_ < 1) return;
    // After a failed load the sizes may still be the header's while the pixels are gone; the
    // smaller count then makes this do nothing.
    const std::size_t count = std::min(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                                       pixels_.size() / p);
    for (std::size_t i = 0; i < count; ++i) std::swap(pixels_[i * p], pixels_[i * p + 2]);
}

void TgaImage::flipRows() noexcept
{
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * (depth_ / 8u);
    const std::size_t rows = static_cast<std::size_t>(height_);
    if (rowBytes == 0 || pixels_.size() < rowBytes * rows) return;
    // Swaps rows in place from both ends and leaves a middle row alone: 41 rows take 20 swaps and
    // row 20 stays. `rows - 1` relies on decode() having refused a height below 1.
    for (std::size_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels_.begin() + static_cast<std::ptrdiff_t>(top * rowBytes),
                         pixels_.begin() + static_cast<std::ptrdiff_t>((top + 1) * rowBytes),
                         pixels_.begin() + static_cast<std::ptrdiff_t>(bottom * rowBytes));
}

}  // namespace orvale
