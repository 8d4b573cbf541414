/*
 * Collects controls with rectangles in dialog units and converts them all to pixels in one
 * apply(). Unless base units are forced, it starts from those of the window's font and enlarges
 * them until the size hints fit. Controls must therefore be registered and fully configured before
 * apply(); baseUnits() reports the resulting scale only afterwards.
 */
#include "ui/dialog_layout.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

namespace orvale::ui {

namespace {

// A step small enough not to enlarge a window visibly, large enough that
// the search below ends after a few rounds.
constexpr double kGrowthStep = 1.0 / 64;
// Bounds the search: after this many rounds the units are used as they are, even if a hint still
// does not fit.
constexpr int kMaxRounds = 64;

// Grows `unit` so that `have` pixels become at least `need`.
bool grow(double& unit, int have, int need)
{
    if (have >= need) return false;
    // At unit 6, having 40 pixels and needing 50 gives 7.5. Having 1000 and needing 1001 gives
    // only 6.006, so the fixed step wins with 6.015625 and rounding cannot stall the search. A
    // width of 0 is divided as 1.
    unit = std::max(unit * need / std::max(have, 1), unit + kGrowthStep);
    return true;
}

}  // namespace

DialogLayout::DialogLayout(QWidget* window, int width, int height) : window_(window), width_(width), height_(height)
{
}

void DialogLayout::place(QWidget* control, const QRect& units, Fit fit)
{
    placed_.push_back({control, units, fit, 0, 0});
}

void DialogLayout::placeDropDown(QComboBox* box, const QRect& units, int closedHeight, int minRows)
{
    placed_.push_back({box, units, Fit::Height, closedHeight, minRows});
}

void DialogLayout::placeInside(QWidget* control, QWidget* anchor, QPoint offset)
{
    anchored_.push_back({control, anchor, offset});
}

QRect DialogLayout::closedUnits(const Placed& placed) const
{
    // A height of 0 marks a control that is not a drop-down list.
    if (placed.closedHeight == 0) return placed.units;
    return {placed.units.x(), placed.units.y(), placed.units.width(), placed.closedHeight};
}

QRect DialogLayout::unitsOf(const QWidget* control) const
{
    for (const Placed& placed : placed_) {
        if (placed.control == control) return closedUnits(placed);
    }
    return {};
}

BaseUnits DialogLayout::fittedUnits(BaseUnits units) const
{
    for (int round = 0; round < kMaxRounds; ++round) {
        bool grew = false;
        for (const Placed& placed : placed_) {
            if (placed.fit == Fit::None) continue;
            const QSize need = placed.control->sizeHint();
            // Converted anew for each control, because an earlier one may just have enlarged the
            // units. The two directions grow independently and never shrink; a full pass without
            // growth ends the search.
            const QRect have = DialogUnits(units).rect(closedUnits(placed));
            if (placed.fit == Fit::Whole) grew |= grow(units.x, have.width(), need.width());
            grew |= grow(units.y, have.height(), need.height());
        }
        if (!grew) break;
    }
    return units;
}

void DialogLayout::apply()
{
    const std::optional<BaseUnits> forced = forcedBaseUnits();
    units_ = forced ? *forced : fittedUnits(baseUnitsOf(window_->font()));
    const DialogUnits convert(units_);
    for (const Placed& placed : placed_) {
        placed.control->setGeometry(convert.rect(closedUnits(placed)));
        // Only placeDropDown stores a closed height other than 0, which is what makes the cast
        // below valid.
        if (placed.closedHeight == 0) continue;
        // Open, the list takes the rest of its rectangle.
        auto* box = static_cast<QComboBox*>(placed.control);
        // At 2 pixels per unit, a rectangle 100 units high with 14 closed leaves 172 pixels; rows
        // of 21 pixels then give 8 visible entries.
        const int listPixels = convert.rect(placed.units).height() - convert.toPixelsY(placed.closedHeight);
        const int rowPixels = QFontMetrics(box->font()).height() + 4;
        box->setMaxVisibleItems(std::max(placed.minRows, listPixels / std::max(rowPixels, 1)));
    }
    // This runs after the loop above because it reads the anchors' final geometry.
    for (const Anchored& anchored : anchored_) {
        anchored.control->move(anchored.anchor->geometry().topLeft() + anchored.offset);
    }
    window_->setFixedSize(convert.size(width_, height_));
}

}  // namespace orvale::ui
