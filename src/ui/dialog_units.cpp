/*
 * Converts dialog units to pixels and holds one process-wide override of the base units. The
 * conversions work from the base units they were built with and do not look at the override.
 */
#include "ui/dialog_units.h"

#include <QFontMetricsF>
#include <QString>

#include <cmath>

namespace orvale::ui {

namespace {

std::optional<BaseUnits>& forced()
{
    static std::optional<BaseUnits> units;
    return units;
}

// Half-way values go up, as the platform's own conversion rounds them.
int roundHalfUp(double value) noexcept
{
    return static_cast<int>(std::floor(value + 0.5));
}

}  // namespace

BaseUnits baseUnitsOf(const QFont& font)
{
    const QFontMetricsF metrics(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return {metrics.horizontalAdvance(letters) / static_cast<double>(letters.size()), metrics.height()};
}

void forceBaseUnits(std::optional<BaseUnits> units)
{
    forced() = units;
}

std::optional<BaseUnits> forcedBaseUnits()
{
    return forced();
}

int DialogUnits::toPixelsX(int units) const noexcept
{
    return roundHalfUp(units * units_.x / 4);
}

int DialogUnits::toPixelsY(int units) const noexcept
{
    return roundHalfUp(units * units_.y / 8);
}

QRect DialogUnits::rect(int x, int y, int w, int h) const noexcept
{
    const int left = toPixelsX(x);
    const int top = toPixelsY(y);
    // Sizes are differences of rounded edges. At a base width of 6, x = 1 and w = 1 give edges 2
    // (from 1.5) and 3, so the width is 1.
    return {left, top, toPixelsX(x + w) - left, toPixelsY(y + h) - top};
}

}  // namespace orvale::ui
