// Builds small TGA files byte by byte for the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvale::test {

struct TgaHeader {
    std::uint8_t idLength = 0;
    std::uint8_t colourMapType = 0;
    std::uint8_t imageType = 2;
    std::uint16_t mapFirstEntry = 0;
    std::uint16_t mapLength = 0;
    std::uint8_t mapEntrySize = 0;
    std::uint16_t xOrigin = 0;
    std::uint16_t yOrigin = 0;
    std::uint16_t width = 0;   // written as stored, so 0x8000 is a negative width
    std::uint16_t height = 0;
    std::uint8_t depth = 0;
    std::uint8_t descriptor = 0;
};

inline void putU16(std::string& out, std::uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

inline std::string headerBytes(const TgaHeader& h)
{
    std::string out;
    out.push_back(static_cast<char>(h.idLength));
    out.push_back(static_cast<char>(h.colourMapType));
    out.push_back(static_cast<char>(h.imageType));
    putU16(out, h.mapFirstEntry);
    putU16(out, h.mapLength);
    out.push_back(static_cast<char>(h.mapEntrySize));
    putU16(out, h.xOrigin);
    putU16(out, h.yOrigin);
    putU16(out, h.width);
    putU16(out, h.height);
    out.push_back(static_cast<char>(h.depth));
    out.push_back(static_cast<char>(h.descriptor));
    return out;
}

inline std::string bytesOf(const std::vector<int>& values)
{
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// A true-colour header (image type 2 or 10) of the given size and depth.
inline TgaHeader trueColour(int width, int height, int depth, int descriptor = 0, int imageType = 2)
{
    TgaHeader h;
    h.imageType = static_cast<std::uint8_t>(imageType);
    h.width = static_cast<std::uint16_t>(width);
    h.height = static_cast<std::uint16_t>(height);
    h.depth = static_cast<std::uint8_t>(depth);
    h.descriptor = static_cast<std::uint8_t>(descriptor);
    return h;
}

// A colour-mapped header (image type 1 or 9) with a valid 256 x 24-bit map description.
inline TgaHeader colourMapped(int width, int height, int descriptor = 0, int imageType = 1)
{
    TgaHeader h = trueColour(width, height, 8, descriptor, imageType);
    h.colourMapType = 1;
    h.mapLength = 256;
    h.mapEntrySize = 24;
    return h;
}

// The 768-byte colour map in the file's order: entry i is blue i, green 255 - i, red i / 2.
inline std::string testColourMap()
{
    std::string map;
    for (int i = 0; i < 256; ++i) {
        map.push_back(static_cast<char>(i));
        map.push_back(static_cast<char>(255 - i));
        map.push_back(static_cast<char>(i / 2));
    }
    return map;
}

// Pixel data of width x height pixels of `bytesPerPixel` bytes in file order,
// each byte a function of its position so that every pixel is distinct.
inline std::string patternPixels(int width, int height, int bytesPerPixel, int seed = 0)
{
    std::string out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < bytesPerPixel; ++c)
                out.push_back(static_cast<char>((x * 7 + y * 31 + c * 85 + seed) & 0xFF));
    return out;
}

}  // namespace orvale::test
