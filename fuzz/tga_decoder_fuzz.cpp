// Runs the TGA decoder over arbitrary bytes. Beyond the sanitizers' checks,
// a decoded picture must hold exactly width x height pixels and survive the
// preview's swap back to the file's channel order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "image/tga_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    orvale::TgaImage image;
    const orvale::TgaResult result = image.loadFromMemory(std::span<const std::uint8_t>(data, size));
    if (result == orvale::TgaResult::Ok) {
        const std::size_t expected = static_cast<std::size_t>(image.width()) *
                                     static_cast<std::size_t>(image.height()) *
                                     static_cast<std::size_t>(image.depth() / 8);
        if (image.pixels().size() != expected || image.dataSize() != expected) std::abort();
        if (image.width() < 1 || image.height() < 1) std::abort();
        image.swapRedBlue();
    } else if (!image.pixels().empty()) {
        std::abort();
    }
    // A second load on the same object starts afresh.
    (void)image.loadFromMemory(std::span<const std::uint8_t>(data, size));
    return 0;
}
