#include "TImage.h"

#include "TJPEGImage.h"

#include <QPainter>

TImage::TImage(TForm *owner, const QString &name, const QRect &bounds, TJPEGImage *picture, bool stretch)
    : TGraphicControl(owner, name, bounds), picture_(picture), stretch_(stretch)
{
}

const QPixmap &TImage::pixmap()
{
    // Decoded on the first paint and kept in the screen's pixel format, so later paints
    // only copy pixels.
    if (pixmap_.isNull() && picture_) {
        const QImage &bitmap = picture_->Bitmap();
        if (bitmap.isNull()) {
            // Not even the header could be read: a grey box still shows where the picture is.
            QImage grey(BoundsRect().size(), QImage::Format_RGB32);
            grey.fill(QColor(128, 128, 128));
            pixmap_ = QPixmap::fromImage(grey);
        } else if (stretch_) {
            pixmap_ = QPixmap::fromImage(
                bitmap.scaled(BoundsRect().size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        } else {
            pixmap_ = QPixmap::fromImage(bitmap);
        }
    }
    return pixmap_;
}

void TImage::paint(QPainter &painter, const QRegion &region)
{
    const QPixmap &source = pixmap();
    const QRect drawn = QRect(BoundsRect().topLeft(), source.size()) & BoundsRect();
    for (const QRect &rect : region) {
        const QRect part = rect & drawn;
        if (!part.isEmpty())
            painter.drawPixmap(part, source, part.translated(-BoundsRect().topLeft()));
    }
}

void TImage::click()
{
    if (OnClick)
        OnClick();
}
