// Runs the TGA decoder over arbitrary bytes, as any picture and as the
// preview reads one. Beyond the sanitizers' checks: a decoded picture holds
// exactly width x height pixels and survives the preview's swap back to the
// file's channel order; under the preview's limits nothing larger than
// 33 x 41 is decoded and no more than such a picture needs is allocated;
// without them, what is allocated stays within what the file can hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "image/tga_image.h"

namespace {

using namespace orvale;

constexpr int kWidth = 33;
constexpr int kHeight = 41;

void checkDecoded(const TgaImage& image, TgaResult result)
{
    if (result == TgaResult::Ok) {
        const std::size_t expected = static_cast<std::size_t>(image.width()) *
                                     static_cast<std::size_t>(image.height()) *
                                     static_cast<std::size_t>(image.depth() / 8);
        if (image.pixels().size() != expected || image.dataSize() != expected) std::abort();
        if (image.width() < 1 || image.height() < 1) std::abort();
    } else if (!image.pixels().empty()) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    TgaImage image;

    resetTgaAllocationCount();
    TgaResult result = image.loadFromMemory(bytes);
    checkDecoded(image, result);
    // Every packet of one to 128 pixels of up to four bytes takes two bytes
    // or more of the file; the colour map is the one other block.
    if (tgaAllocationCount() > std::uint64_t{size} * 128 * 4 / 2 + TgaImage::kPaletteSize) std::abort();
    if (result == TgaResult::Ok) image.swapRedBlue();

    // As the preview reads it: the start of the file, a picture of at most 33 x 41.
    const TgaLimits preview{TgaImage::maxFileBytesFor(kWidth, kHeight), kWidth, kHeight};
    resetTgaAllocationCount();
    result = image.loadFromMemory(bytes, preview);
    checkDecoded(image, result);
    if (tgaAllocationCount() > std::uint64_t{kWidth} * kHeight * 4 + TgaImage::kPaletteSize) std::abort();
    if (result == TgaResult::Ok && (image.width() > kWidth || image.height() > kHeight)) std::abort();
    return 0;
}
