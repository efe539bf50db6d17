#include "TShape.h"

#include <QAccessible>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QtMath>

#include <utility>

namespace {

// One image per diameter, fill colour and screen density, drawn once: painting a lamp is then
// a single blit with a transparent outside, not a rasterised ellipse. On a denser screen the
// image has the screen's own resolution, so the circle stays crisp.
const QImage &circleImage(int diameter, qreal ratio, TColor fill)
{
    static QHash<std::pair<int, qreal>, QHash<TColor, QImage>> cache;
    QImage &image = cache[{diameter, ratio}][fill];
    if (image.isNull()) {
        const int pixels = qCeil(diameter * ratio);
        image = QImage(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(qreal(pixels) / diameter);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setBrush(toQColor(fill));
        // Aliased, so the fill is one pure colour and the outline pure black.
        if (pixels == diameter) {
            painter.setPen(QPen(Qt::black, 1));
            painter.drawEllipse(QRect(0, 0, diameter - 1, diameter - 1));
        } else {
            painter.setPen(QPen(Qt::black, 1.0));
            painter.drawEllipse(QRectF(0.5, 0.5, diameter - 1, diameter - 1));
        }
    }
    return image;
}

} // namespace

TShape::TShape(TForm *owner, const QString &name, const QRect &bounds) : TGraphicControl(owner, name, bounds) { }

void TShape::SetBrushColor(TColor color)
{
    if (color == brushColor_)
        return;
    brushColor_ = color;
    invalidate();
    if (QAccessible::isActive() && !AccessibleName.isEmpty()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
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
