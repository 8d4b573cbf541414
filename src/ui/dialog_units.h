// Layout in dialog units. Every window of the editor is laid out in the
// units of the font it uses, as the platform's dialog templates are: a
// horizontal unit is a quarter of the font's average character width (the
// average of the letters A-Z and a-z) and a vertical unit an eighth of its
// height. The two base units are kept fractional: rounding the average width
// of a 9-point face to whole pixels is enough to cut its longer labels. Each
// edge of a rectangle is converted on its own and rounded to the nearest
// pixel, so neighbouring controls never drift apart. At base units of 6 x 13
// pixels (an 8-point face at 96 dpi) the rectangles are those of the
// templates the layout was drawn for. Pixels here are Qt's device-independent
// pixels, which the window system scales on high-dpi screens.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

#include <optional>

namespace orvale::ui {

// The width and height of one character of a font, in pixels.
struct BaseUnits {
    double x = 6;
    double y = 13;

    friend bool operator==(const BaseUnits&, const BaseUnits&) = default;
};

// The base units of `font`: the average advance of the 52 letters and the
// font's height, unrounded.
[[nodiscard]] BaseUnits baseUnitsOf(const QFont& font);

// For tests: every window laid out from now on uses exactly these base units,
// whatever its font and whether or not its controls fit (none: each window
// takes its font's base units and enlarges them until its controls fit).
void forceBaseUnits(std::optional<BaseUnits> units);
[[nodiscard]] std::optional<BaseUnits> forcedBaseUnits();

// Dialog units to pixels at given base units.
class DialogUnits {
public:
    explicit DialogUnits(BaseUnits units) noexcept : units_(units) {}

    [[nodiscard]] int toPixelsX(int units) const noexcept;
    [[nodiscard]] int toPixelsY(int units) const noexcept;
    // The pixel rectangle of a control placed at (x, y) with size w x h.
    [[nodiscard]] QRect rect(int x, int y, int w, int h) const noexcept;
    [[nodiscard]] QRect rect(const QRect& units) const noexcept
    {
        return rect(units.x(), units.y(), units.width(), units.height());
    }
    // The pixel size of a client area of w x h.
    [[nodiscard]] QSize size(int w, int h) const noexcept { return {toPixelsX(w), toPixelsY(h)}; }

    [[nodiscard]] BaseUnits baseUnits() const noexcept { return units_; }

private:
    BaseUnits units_;
};

}  // namespace orvale::ui
