// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "TImage.h"

#include "TCommandKey.h"
#include "TForm.h"
#include "TJPEGImage.h"

#include <QPainter>

TImage::TImage(TForm *owner, const QString &name, const QRect &bounds, TJPEGImage *picture, bool stretch)
    : TGraphicControl(owner, name, bounds), picture_(picture), stretch_(stretch)
{
    if (picture_)
        picture_->DecodeAhead();
}

const QImage &TImage::image(qreal ratio)
{
    static const QImage none;
    if (!picture_)
        return none;
    const QImage &bitmap = picture_->Bitmap();
    // Unscaled on a standard screen the decoded picture is drawn as it is: its 32-bit pixels
    // are the screen's, so a paint only copies them.
    if (!bitmap.isNull() && !stretch_ && ratio == 1.0)
        return bitmap;
    if (!scaled_.isNull() && scaled_.devicePixelRatio() == ratio)
        return scaled_;
    if (bitmap.isNull()) {
        // Not even the header could be read: a grey box still shows where the picture is.
        scaled_ = QImage(BoundsRect().size() * ratio, QImage::Format_RGB32);
        scaled_.fill(QColor(128, 128, 128));
    } else if (stretch_) {
        scaled_ = bitmap.scaled(BoundsRect().size() * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        // On a denser screen the picture is scaled once, smoothly, to the screen's resolution.
        scaled_ = bitmap.scaled(bitmap.size() * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    scaled_.setDevicePixelRatio(ratio);
    return scaled_;
}

void TImage::paint(QPainter &painter, const QRegion &region)
{
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QImage &source = image(ratio);
    const QRect drawn = QRect(BoundsRect().topLeft(), source.deviceIndependentSize().toSize()) & BoundsRect();
    for (const QRect &rect : region) {
        const QRect part = rect & drawn;
        if (!part.isEmpty()) {
            const QRectF from(QPointF(part.topLeft() - BoundsRect().topLeft()) * ratio, QSizeF(part.size()) * ratio);
            painter.drawImage(part, source, from);
        }
    }
}

QRect TImage::opaqueRect() const
{
    // Decoded pictures have no transparency; a picture that cannot be read is a grey box.
    if (stretch_ || !picture_ || picture_->Empty())
        return BoundsRect();
    return QRect(BoundsRect().topLeft(), QSize(picture_->Width(), picture_->Height())) & BoundsRect();
}

void TImage::click()
{
    if (OnClick)
        OnClick();
}

void TImage::SetShortcut(const QKeySequence &key)
{
    shortcut_ = key;
    if (!shortcutObject_)
        shortcutObject_ = new TCommandKey(form(), [this] { click(); });
    shortcutObject_->setKey(key);
}
