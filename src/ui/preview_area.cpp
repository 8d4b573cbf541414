/*
 * Converts a picture to a QImage pixel by pixel and paints it at the widget's origin, asking the
 * source for a picture on each paint or using the placeholder when there is no source.
 */
#include "ui/preview_area.h"

#include <QPainter>

#include <cstring>

namespace orvale::ui {

QImage toImage(const PreviewPicture& picture)
{
    QImage image(kPreviewWidth, kPreviewHeight, QImage::Format_RGB32);
    for (int y = 0; y < kPreviewHeight; ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < kPreviewWidth; ++x) {
            // Bytes 10, 20, 30 (hex) become 0xff302010.
            const std::uint8_t* p = picture.pixel(x, y);
            // The fourth byte is never shown: the pixel is opaque.
            row[x] = 0xff000000u | (quint32{p[2]} << 16) | (quint32{p[1]} << 8) | quint32{p[0]};
        }
    }
    return image;
}

PreviewArea::PreviewArea(Source source, QWidget* parent) : QWidget(parent), source_(std::move(source))
{
    setObjectName(QStringLiteral("previewArea"));
    setFixedSize(kPreviewWidth, kPreviewHeight);
    // The image covers the whole fixed-size widget with opaque pixels, so Qt need not erase the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewArea::paintEvent(QPaintEvent*)
{
    ++paints_;
    const PreviewPicture picture = source_ ? source_() : placeholderPicture();
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), toImage(picture));
}

}  // namespace orvale::ui
