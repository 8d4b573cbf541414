// The picture of the ancillary on display, drawn 1:1 in its 33 x 41 pixel
// rectangle over the black frame. Every paint builds the picture anew from
// the game folder and the working copy's image name, so a picture replaced
// on disk shows at the next repaint; nothing is kept between paints.
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

#include <functional>

#include "image/preview_picture.h"

namespace orvale::ui {

// The picture's top-left stands this far inside the black frame's
// (x 390, y 69 in the client area at base units of 6 x 13).
inline constexpr QPoint kPreviewOffset{1, 1};

// The 5,412 bytes of blue, green, red and an unused byte, as a picture.
[[nodiscard]] QImage toImage(const PreviewPicture& picture);

class PreviewArea final : public QWidget {
public:
    using Source = std::function<PreviewPicture()>;

    // The area is the picture's size; its window places it.
    PreviewArea(Source source, QWidget* parent);

    // Number of paints so far (each one built the picture anew).
    [[nodiscard]] int paintCount() const noexcept { return paints_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Source source_;
    int paints_ = 0;
};

}  // namespace orvale::ui
