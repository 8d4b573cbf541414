// Layout in dialog units. Every window of the editor is laid out in the
// units of its dialog font, 8 points at 96 dpi, whose base units are 6 x 13
// pixels: a horizontal unit is a quarter of the average character width and
// a vertical unit an eighth of the character height. Each edge is converted
// on its own and rounded to the nearest pixel, as the platform's own dialog
// templates are, so neighbouring controls never drift apart. Pixels here are
// Qt's device-independent pixels, which the window system scales on
// high-dpi screens.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

namespace orvale::ui {

inline constexpr int kBaseUnitX = 6;
inline constexpr int kBaseUnitY = 13;

[[nodiscard]] constexpr int dialogUnitsToPixelsX(int units) noexcept
{
    return (units * kBaseUnitX + 2) / 4;
}
[[nodiscard]] constexpr int dialogUnitsToPixelsY(int units) noexcept
{
    return (units * kBaseUnitY + 4) / 8;
}

// The pixel rectangle of a control placed at (x, y) with size w x h in dialog units.
[[nodiscard]] inline QRect dialogRect(int x, int y, int w, int h)
{
    const int left = dialogUnitsToPixelsX(x);
    const int top = dialogUnitsToPixelsY(y);
    return {left, top, dialogUnitsToPixelsX(x + w) - left, dialogUnitsToPixelsY(y + h) - top};
}

// The pixel size of a client area of w x h dialog units.
[[nodiscard]] inline QSize dialogSize(int w, int h)
{
    return {dialogUnitsToPixelsX(w), dialogUnitsToPixelsY(h)};
}

// The dialog font: a sans-serif face at 8 points (11 pixels at 96 dpi).
[[nodiscard]] QFont dialogFont();

}  // namespace orvale::ui
