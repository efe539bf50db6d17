// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "TShape.h"

#include "TForm.h"

#include <QAccessible>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <utility>

namespace {

// One image per diameter, fill colour and screen density, drawn once: painting a lamp is then
// a single blit with a transparent outside, not a rasterised ellipse. On a screen of another
// density the image has the screen's own resolution, a whole number of its pixels no wider than
// the lamp, so that it is copied pixel for pixel: resampled, it would lose a column or a row of
// its outline here and there.
const QImage &circleImage(int diameter, qreal ratio, TColor fill)
{
    static QHash<std::pair<int, qreal>, QHash<TColor, QImage>> cache;
    QImage &image = cache[{diameter, ratio}][fill];
    if (image.isNull()) {
        const int pixels = std::max(1, qFloor(diameter * ratio + 1e-6));
        image = QImage(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setBrush(toQColor(fill));
        // Aliased, so the fill is one pure colour and the outline pure black.
        if (pixels == diameter) {
            painter.setPen(QPen(Qt::black, 1));
            painter.drawEllipse(QRect(0, 0, diameter - 1, diameter - 1));
        } else {
            const qreal scale = qreal(pixels) / diameter;
            painter.scale(scale, scale);
            // At least one of the screen's pixels wide.
            QPen pen(Qt::black, 1.0);
            pen.setCosmetic(scale < 1.0);
            painter.setPen(pen);
            painter.drawEllipse(QRectF(0.5, 0.5, diameter - 1, diameter - 1));
        }
        painter.end();
        image.setDevicePixelRatio(ratio);
    }
    return image;
}

} // namespace

TShape::TShape(TForm *owner, const QString &name, const QRect &bounds)
    : TGraphicControl(owner, name, bounds), brushNumber_(colourNumber(brushColor_))
{
}

void TShape::SetBrushColor(TColor color)
{
    if (color == brushColor_)
        return;
    brushColor_ = color;
    brushNumber_ = colourNumber(color);
    form()->invalidateControl(this);
}

QString TShape::accessibleText() const
{
    QString colour;
    switch (brushColor_) {
    case clLime: colour = QStringLiteral("green"); break;
    case clRed: colour = QStringLiteral("red"); break;
    case clWhite: colour = QStringLiteral("white"); break;
    default: colour = toQColor(brushColor_).name(); break;
    }
    return AccessibleName + QStringLiteral(": ") + colour;
}

QRect TShape::circleRect() const
{
    const int side = std::min(Width(), Height());
    return QRect(Left() + (Width() - side) / 2, Top() + (Height() - side) / 2, side, side);
}

void TShape::paint(QPainter &painter, const QRegion &)
{
    const QRect circle = circleRect();
    painter.drawImage(circle.topLeft(),
                      circleImage(circle.width(), painter.device()->devicePixelRatioF(), brushColor_));
}

void TShape::findBeneath()
{
    beneath_.clear();
    shapesBeneath_.clear();
    for (TGraphicControl *control : form()->controls()) {
        if (control == this)
            break;
        if (!control->BoundsRect().intersects(BoundsRect()))
            continue;
        beneath_.push_back(control);
        if (auto *shape = qobject_cast<TShape *>(control))
            shapesBeneath_.push_back(shape);
    }
    controlsSeen_ = form()->controls().size();
}

TTile TShape::tile(qreal ratio)
{
    // On a denser screen the lamps are painted layer by layer, at the screen's resolution.
    if (ratio != 1.0)
        return {};
    if (controlsSeen_ != form()->controls().size() || generationSeen_ != form()->paintGeneration()) {
        findBeneath();
        generationSeen_ = form()->paintGeneration();
        tileKeys_.clear();
        tilePixels_.clear();
    }
    // One byte a colour: the form's, this fill, then each fill beneath.
    if (shapesBeneath_.size() + 2 > sizeof(TileKey))
        return {};
    TileKey key = colourNumber(form()->Color);
    bool numbered = key != kNoKey && brushNumber_ != kNoKey;
    key |= brushNumber_ << 8;
    int shift = 16;
    for (const TShape *shape : shapesBeneath_) {
        numbered = numbered && shape->brushNumber_ != kNoKey;
        key |= shape->brushNumber_ << shift;
        shift += 8;
    }
    if (!numbered)
        return {};
    const QSize size = BoundsRect().size();
    const auto tilePixels = std::size_t(size.width()) * std::size_t(size.height());
    if (lastTile_ >= tileKeys_.size() || tileKeys_[lastTile_] != key) {
        lastTile_ = std::size_t(std::find(tileKeys_.begin(), tileKeys_.end(), key) - tileKeys_.begin());
        if (lastTile_ == tileKeys_.size()) {
            // Two fills and a few neighbours give a handful of tiles; a shape whose colours
            // keep changing to new ones starts again rather than keep them all.
            if (tileKeys_.size() >= 64) {
                tileKeys_.clear();
                tilePixels_.clear();
                lastTile_ = 0;
            }
            tileKeys_.push_back(key);
            tilePixels_.resize(tilePixels_.size() + tilePixels);
            renderTile(tilePixels_.data() + lastTile_ * tilePixels);
        }
    }
    return {reinterpret_cast<const uchar *>(tilePixels_.data() + lastTile_ * tilePixels), qsizetype(size.width()) * 4,
            size};
}

TShape::TileKey TShape::colourNumber(TColor colour)
{
    // The colours the shapes have shown, numbered 1 to 255 in the order they came; a colour
    // beyond those makes the whole key kNoKey, and the shape is painted layer by layer.
    static std::vector<TColor> seen;
    if (!seen.empty() && seen.back() == colour)
        return seen.size();
    const auto known = std::find(seen.begin(), seen.end(), colour);
    if (known != seen.end())
        return TileKey(known - seen.begin()) + 1;
    if (seen.size() == 255)
        return kNoKey;
    seen.push_back(colour);
    return seen.size();
}

void TShape::renderTile(quint32 *pixels)
{
    const QRect box = BoundsRect();
    QImage image(reinterpret_cast<uchar *>(pixels), box.width(), box.height(), qsizetype(box.width()) * 4,
                 QImage::Format_RGB32);
    QPainter painter(&image);
    painter.translate(-box.topLeft());
    const QRegion area(box);
    painter.fillRect(box, toQColor(form()->Color, form()->palette()));
    for (TGraphicControl *control : beneath_)
        control->paint(painter, area);
    paint(painter, area);
}
