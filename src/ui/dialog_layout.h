// The layout of one window: each control at its rectangle in dialog units,
// converted at the base units of the window's font. Where a control's own
// size hint does not fit its rectangle at those units (a wide face, a large
// size), the base units are enlarged until every control fits, so that the
// whole window scales together and no text is cut. The test hook of
// dialog_units.h replaces all of this by fixed base units.
#pragma once

#include <QPoint>
#include <QRect>

#include <vector>

#include "ui/dialog_units.h"

class QComboBox;
class QWidget;

namespace orvale::ui {

// What of a control's size hint its rectangle must hold.
enum class Fit {
    None,    // nothing: lists, frames, group boxes
    Height,  // its height: text boxes and drop-down lists, whose width is the text's business
    Whole,   // width and height: labels, buttons, check boxes, the count box
};

class DialogLayout {
public:
    // `window`'s client area is `width` x `height` dialog units.
    DialogLayout(QWidget* window, int width, int height);

    [[nodiscard]] QWidget* window() const noexcept { return window_; }

    void place(QWidget* control, const QRect& units, Fit fit);
    // A drop-down list in `units`: closed it is `closedHeight` units high;
    // open, its list takes the rest of the rectangle, and at least `minRows`
    // rows when the rest holds fewer.
    void placeDropDown(QComboBox* box, const QRect& units, int closedHeight, int minRows = 1);
    // `control` keeps its own size, its top-left `offset` pixels from the
    // top-left of `anchor` (placed before).
    void placeInside(QWidget* control, QWidget* anchor, QPoint offset);

    // Works out the base units and sets every control's geometry and the
    // window's fixed size.
    void apply();

    [[nodiscard]] BaseUnits baseUnits() const noexcept { return units_; }
    // The rectangle in dialog units a control was placed at (empty if none).
    [[nodiscard]] QRect unitsOf(const QWidget* control) const;

private:
    struct Placed {
        QWidget* control;
        QRect units;
        Fit fit;
        int closedHeight;  // drop-down lists only, else 0
        int minRows;
    };
    struct Anchored {
        QWidget* control;
        QWidget* anchor;
        QPoint offset;
    };

    [[nodiscard]] BaseUnits fittedUnits(BaseUnits start) const;
    [[nodiscard]] QRect closedUnits(const Placed& placed) const;

    QWidget* window_;
    int width_;
    int height_;
    std::vector<Placed> placed_;
    std::vector<Anchored> anchored_;
    BaseUnits units_;
};

}  // namespace orvale::ui
