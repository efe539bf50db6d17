#include "TImage.h"

#include "TJPEGImage.h"

#include <QPainter>

TImage::TImage(TForm *owner, const QString &name, const QRect &bounds, TJPEGImage *picture, bool stretch)
    : TGraphicControl(owner, name, bounds), picture_(picture), stretch_(stretch)
{
}

const QPixmap &TImage::pixmap(qreal ratio)
{
    // Decoded on the first paint and kept in the screen's pixel format, so later paints
    // only copy pixels.
    if (picture_ && (pixmap_.isNull() || pixmap_.devicePixelRatio() != ratio)) {
        const QImage &bitmap = picture_->Bitmap();
        if (bitmap.isNull()) {
            // Not even the header could be read: a grey box still shows where the picture is.
            QImage grey(BoundsRect().size(), QImage::Format_RGB32);
            grey.fill(QColor(128, 128, 128));
            pixmap_ = QPixmap::fromImage(grey);
        } else if (stretch_) {
            pixmap_ = QPixmap::fromImage(
                bitmap.scaled(BoundsRect().size() * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        } else {
            // On a denser screen the picture is scaled once, smoothly, to the screen's resolution.
            pixmap_ = QPixmap::fromImage(
                ratio == 1.0 ? bitmap
                             : bitmap.scaled(bitmap.size() * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
        pixmap_.setDevicePixelRatio(ratio);
    }
    return pixmap_;
}

void TImage::paint(QPainter &painter, const QRegion &region)
{
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QPixmap &source = pixmap(ratio);
    const QRect drawn = QRect(BoundsRect().topLeft(), source.deviceIndependentSize().toSize()) & BoundsRect();
    for (const QRect &rect : region) {
        const QRect part = rect & drawn;
        if (!part.isEmpty()) {
            const QRectF from(QPointF(part.topLeft() - BoundsRect().topLeft()) * ratio, QSizeF(part.size()) * ratio);
            painter.drawPixmap(part, source, from);
        }
    }
}

void TImage::click()
{
    if (OnClick)
        OnClick();
}
