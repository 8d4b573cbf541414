/*
 * Produces the 33 x 41 preview, either from a TGA file in the picture folder or from lettering
 * painted with a small built-in font. A build starts as a copy of the placeholder and overwrites
 * it only once the name, load, size, depth and byte count have all passed, so a refusal at any
 * step still returns a complete picture. The placeholder is painted on first use and then shared
 * read-only; no other state outlives a call.
 */
#include "image/preview_picture.h"

#include <cstring>

#include "image/tga_image.h"

namespace orvale {

namespace {

// A tiny bitmap font for the placeholder's lettering: 7 rows per glyph,
// 'X' for a black pixel, drawn at twice its size.
struct Glyph {
    char letter;
    // The rows of one glyph must be equally long, since glyphWidth() measures only the first.
    const char* rows[7];
};

// Holds just the letters of the two placeholder words. A letter without an entry here is skipped
// by drawLine() and adds nothing in lineWidth(), so the two stay in step.
constexpr Glyph kGlyphs[] = {
    {'N', {"X...X", "XX..X", "X.X.X", "X..XX", "X...X", "X...X", "X...X"}},
    {'O', {".XXX.", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."}},
    {'P', {"XXXX.", "X...X", "X...X", "XXXX.", "X....", "X....", "X...."}},
    {'I', {"XXX", ".X.", ".X.", ".X.", ".X.", ".X.", "XXX"}},
    {'C', {".XXX.", "X...X", "X....", "X....", "X....", "X...X", ".XXX."}},
};

constexpr int kScale = 2;
constexpr int kGlyphRows = 7;
constexpr int kLetterGap = 1;  // pixels between two letters
constexpr int kLineGap = 3;    // pixels between the two lines

const Glyph* glyphOf(char c) noexcept
{
    for (const Glyph& g : kGlyphs)
        if (g.letter == c) return &g;
    return nullptr;
}

int glyphWidth(const Glyph& g) noexcept { return static_cast<int>(std::strlen(g.rows[0])) * kScale; }

// A gap is added only before a letter that follows another, so none trails the line and centring
// stays true: "PIC" is 10 + 1 + 6 + 1 + 10 = 28 pixels.
int lineWidth(std::string_view text) noexcept
{
    int w = 0;
    for (char c : text)
        if (const Glyph* g = glyphOf(c)) w += glyphWidth(*g) + (w ? kLetterGap : 0);
    return w;
}

void setPixel(PreviewPicture& picture, int x, int y, std::uint8_t value) noexcept
{
    // Clips, so that text too wide or too low for the picture loses pixels instead of writing
    // outside the array.
    if (x < 0 || y < 0 || x >= kPreviewWidth || y >= kPreviewHeight) return;
    std::uint8_t* p = picture.bytes.data() + (static_cast<std::size_t>(y) * kPreviewWidth + static_cast<std::size_t>(x)) * 4;
    p[0] = p[1] = p[2] = value;
    p[3] = 255;
}

void drawLine(PreviewPicture& picture, std::string_view text, int top) noexcept
{
    // "NO" is 21 pixels wide and starts at (33 - 21) / 2 = 6; "PIC" starts at (33 - 28) / 2 = 2.
    int x = (kPreviewWidth - lineWidth(text)) / 2;
    for (char c : text) {
        const Glyph* g = glyphOf(c);
        if (!g) continue;
        for (int row = 0; row < kGlyphRows; ++row)
            for (int col = 0; g->rows[row][col] != '\0'; ++col)
                if (g->rows[row][col] == 'X')
                    for (int dy = 0; dy < kScale; ++dy)
                        for (int dx = 0; dx < kScale; ++dx)
                            setPixel(picture, x + col * kScale + dx, top + row * kScale + dy, 0);
        x += glyphWidth(*g) + kLetterGap;
    }
}

PreviewPicture drawPlaceholder() noexcept
{
    PreviewPicture picture;
    picture.bytes.fill(255);  // white ground
    picture.isPlaceholder = true;
    const int lineHeight = kGlyphRows * kScale;
    // Two lines of 14 pixels and the gap make 31, so the first starts at (41 - 31) / 2 = 5 and the
    // second at 5 + 14 + 3 = 22.
    const int top = (kPreviewHeight - (2 * lineHeight + kLineGap)) / 2;
    drawLine(picture, "NO", top);
    drawLine(picture, "PIC", top + lineHeight + kLineGap);
    return picture;
}

}  // namespace

const PreviewPicture& placeholderPicture() noexcept
{
    static const PreviewPicture placeholder = drawPlaceholder();
    return placeholder;
}

bool isPictureFileName(std::string_view imageName) noexcept
{
    if (imageName.empty()) return false;
    if (imageName.find_first_of("\\/") != std::string_view::npos) return false;
    // Refused anywhere in the name, so "a..b.tga" fails as well.
    if (imageName.find("..") != std::string_view::npos) return false;
    return true;
}

std::string previewPicturePath(std::string_view gameFolder, std::string_view imageName)
{
    std::string path;
    path.reserve(gameFolder.size() + kPreviewFolder.size() + imageName.size());
    path.append(gameFolder).append(kPreviewFolder).append(imageName);
    return path;
}

PreviewPicture buildPreviewPicture(std::string_view gameFolder, std::string_view imageName)
{
    PreviewPicture picture = placeholderPicture();
    if (!isPictureFileName(imageName)) return picture;

    // Only a picture of the preview's size can be shown: no more of the file
    // is read than such a picture can need, and a larger one is refused from
    // its header before anything is allocated for it.
    constexpr TgaLimits kPreviewLimits{TgaImage::maxFileBytesFor(kPreviewWidth, kPreviewHeight), kPreviewWidth,
                                       kPreviewHeight};
    TgaImage image;
    if (image.load(previewPicturePath(gameFolder, imageName), kPreviewLimits) != TgaResult::Ok) return picture;
    // The limits only refuse larger pictures; a smaller one decodes with Ok and is turned away
    // here.
    if (image.width() != kPreviewWidth || image.height() != kPreviewHeight) return picture;
    // An 8-bit picture decodes too, but its pixels are palette indices, not colours.
    if (image.depth() != 24 && image.depth() != 32) return picture;

    // Back to the file's blue, green, red order.
    image.swapRedBlue();
    const std::span<const std::uint8_t> pixels = image.pixels();
    const std::size_t p = static_cast<std::size_t>(image.depth()) / 8;
    constexpr std::size_t count = std::size_t{kPreviewWidth} * kPreviewHeight;
    // Both copies below rely on this exact length: 1,353 pixels of 3 or 4 bytes.
    if (pixels.size() != count * p) return picture;

    if (p == 4) {
        std::memcpy(picture.bytes.data(), pixels.data(), kPreviewBytes);
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            picture.bytes[i * 4 + 0] = pixels[i * 3 + 0];
            picture.bytes[i * 4 + 1] = pixels[i * 3 + 1];
            picture.bytes[i * 4 + 2] = pixels[i * 3 + 2];
            picture.bytes[i * 4 + 3] = 255;
        }
    }
    // Cleared last, so the flag is false only when the file's pixels are in place.
    picture.isPlaceholder = false;
    return picture;
}

}  // namespace orvale
