#include "TShape.h"

#include <QHash>
#include <QImage>
#include <QPainter>

namespace {

// One image per diameter and fill colour, drawn once: painting a lamp is then a single blit
// with a transparent outside, not a rasterised ellipse.
const QImage &circleImage(int diameter, TColor fill)
{
    static QHash<quint64, QImage> cache;
    const quint64 key = (quint64(diameter) << 32) | fill;
    auto it = cache.find(key);
    if (it == cache.end()) {
        QImage image(diameter, diameter, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(toQColor(fill));
        // Aliased, so the fill is one pure colour and the outline one pixel of pure black.
        painter.drawEllipse(QRect(0, 0, diameter - 1, diameter - 1));
        painter.end();
        it = cache.insert(key, image);
    }
    return *it;
}

} // namespace

TShape::TShape(TForm *owner, const QString &name, const QRect &bounds) : TGraphicControl(owner, name, bounds) {}

void TShape::SetBrushColor(TColor color)
{
    if (color == brushColor_)
        return;
    brushColor_ = color;
    invalidate();
}

QRect TShape::circleRect() const
{
    const int side = std::min(Width(), Height());
    return QRect(Left() + (Width() - side) / 2, Top() + (Height() - side) / 2, side, side);
}

void TShape::paint(QPainter &painter, const QRegion &)
{
    const QRect circle = circleRect();
    painter.drawImage(circle.topLeft(), circleImage(circle.width(), brushColor_));
}
