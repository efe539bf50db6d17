// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
//
// The flat fir of the button, shared with the application icon. Coordinates
// are the button's 50x48 pixels.
#include "icon.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QStringList>

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace pictures {

namespace {

struct Tier {
    double apex, base, halfWidth;
};
constexpr double kFirCx = kButtonW / 2.0;
// Bottom-up, so each upper tier overlaps the one below.
constexpr std::array<Tier, 3> kFirTiers {{{19, 39, 18}, {11, 29, 14}, {4, 19, 10}}};
constexpr QRectF kFirTrunk(kFirCx - 3, 37, 6, 7);
// The right half of a tier is a shade darker, to suggest light from the left.
const QColor kFirLit(46, 160, 67);
const QColor kFirShaded(32, 128, 52);
const QColor kFirBark(121, 78, 46);

} // namespace

QImage renderButton()
{
    constexpr int kScale = 8; // paint large and average down for clean edges
    QImage big(kButtonW * kScale, kButtonH * kScale, QImage::Format_RGB32);
    big.fill(Qt::white);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    p.setPen(Qt::NoPen);

    const double cx = kFirCx;
    p.setBrush(kFirBark);
    p.drawRect(kFirTrunk);

    for (const Tier &t : kFirTiers) {
        QPolygonF left {QPointF(cx, t.apex), QPointF(cx - t.halfWidth, t.base), QPointF(cx, t.base)};
        QPolygonF right {QPointF(cx, t.apex), QPointF(cx, t.base), QPointF(cx + t.halfWidth, t.base)};
        p.setBrush(kFirLit);
        p.drawPolygon(left);
        p.setBrush(kFirShaded);
        p.drawPolygon(right);
    }
    p.end();
    return big.scaled(kButtonW, kButtonH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

namespace {

// Application icon: the button's fir on a rounded white tile, for the desktop's
// icon theme. One list of flat shapes is both painted into the PNG sizes and
// written out as the scalable SVG, so the two cannot drift apart.

constexpr int kIconCanvas = 256; // SVG user units; the PNGs scale this
constexpr std::array<int, 7> kIconSizes {16, 24, 32, 48, 64, 128, 256};

struct IconShape {
    std::vector<QPointF> polygon; // empty for the rounded rectangles
    QRectF rect;
    double radius = 0;
    QColor fill;
    QColor stroke = Qt::transparent;
    double strokeWidth = 0;
};

std::vector<IconShape> iconShapes()
{
    std::vector<IconShape> shapes;
    // The tile, with a faint shadow under its lower edge so that it stands
    // off a white panel as well as a dark one.
    const QRectF tile(12, 10, 232, 232);
    constexpr double kTileRadius = 44;
    shapes.push_back({{}, tile.translated(0, 6), kTileRadius, QColor(0, 0, 0, 46)});
    shapes.push_back({{}, tile, kTileRadius, QColor(255, 255, 255), QColor(196, 206, 200), 4});

    // The fir, scaled from button pixels; it fills most of the tile, since at
    // 16 px every pixel of it counts.
    constexpr double kScale = 4.6;
    const QPointF centre = tile.center();
    auto map = [&](double x, double y) { return centre + QPointF((x - kFirCx) * kScale, (y - 24) * kScale); };
    const QRectF &r = kFirTrunk;
    shapes.push_back(
        {{map(r.left(), r.top()), map(r.right(), r.top()), map(r.right(), r.bottom()), map(r.left(), r.bottom())},
         {},
         0,
         kFirBark});
    // Each tier is laid down whole in the lit green and its right half shaded
    // over it, which leaves no hairline of the tile showing down the middle.
    for (const Tier &t : kFirTiers) {
        const QPointF apex = map(kFirCx, t.apex);
        const QPointF mid = map(kFirCx, t.base);
        shapes.push_back(
            {{apex, map(kFirCx - t.halfWidth, t.base), map(kFirCx + t.halfWidth, t.base)}, {}, 0, kFirLit});
        shapes.push_back({{apex, mid, map(kFirCx + t.halfWidth, t.base)}, {}, 0, kFirShaded});
    }
    return shapes;
}

QImage renderIcon(int size)
{
    constexpr int kScale = 8; // as for the button: paint large, average down
    QImage big(size * kScale, size * kScale, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(double(size * kScale) / kIconCanvas, double(size * kScale) / kIconCanvas);
    // Corners go to the nearest pixel corner of this size, so that the tier
    // edges, the trunk and the tile stay crisp down to 16 px.
    const double pixel = double(kIconCanvas) / size;
    auto snap = [pixel](double v) { return std::round(v / pixel) * pixel; };
    for (const IconShape &s : iconShapes()) {
        p.setBrush(s.fill);
        if (s.strokeWidth > 0)
            p.setPen(QPen(s.stroke, s.strokeWidth));
        else
            p.setPen(Qt::NoPen);
        if (s.polygon.empty()) {
            const QRectF r(QPointF(snap(s.rect.left()), snap(s.rect.top())),
                           QPointF(snap(s.rect.right()), snap(s.rect.bottom())));
            p.drawRoundedRect(r, s.radius, s.radius);
        } else {
            QPolygonF polygon;
            for (QPointF q : s.polygon)
                polygon << QPointF(snap(q.x()), snap(q.y()));
            p.drawPolygon(polygon);
        }
    }
    p.end();
    return big.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

QString svgNumber(double v)
{
    // Shortest form that round-trips the geometry to a hundredth of a unit.
    QString s = QString::number(std::round(v * 100) / 100, 'f', 2);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

QString svgPaint(const char *attribute, const QColor &c)
{
    QString out = QStringLiteral(" %1=\"%2\"").arg(QLatin1String(attribute), c.name(QColor::HexRgb));
    if (c.alpha() != 255)
        out += QStringLiteral(" %1-opacity=\"%2\"").arg(QLatin1String(attribute), svgNumber(c.alphaF()));
    return out;
}

QString iconSvg()
{
    QString svg =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" viewBox=\"0 0 %1 %1\">\n"
                       "  <title>Lumaspruce</title>\n")
            .arg(kIconCanvas);
    for (const IconShape &s : iconShapes()) {
        QString paint = svgPaint("fill", s.fill);
        if (s.strokeWidth > 0)
            paint +=
                svgPaint("stroke", s.stroke) + QStringLiteral(" stroke-width=\"%1\"").arg(svgNumber(s.strokeWidth));
        if (s.polygon.empty()) {
            svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\"%6/>\n")
                       .arg(svgNumber(s.rect.x()), svgNumber(s.rect.y()), svgNumber(s.rect.width()),
                            svgNumber(s.rect.height()), svgNumber(s.radius), paint);
        } else {
            QStringList points;
            for (QPointF q : s.polygon)
                points << svgNumber(q.x()) + QLatin1Char(',') + svgNumber(q.y());
            svg += QStringLiteral("  <polygon points=\"%1\"%2/>\n").arg(points.join(QLatin1Char(' ')), paint);
        }
    }
    svg += QStringLiteral("</svg>\n");
    return svg;
}

} // namespace

bool writeIcons(const QString &dir)
{
    const QDir out(dir);
    QFile svg(out.filePath(QStringLiteral("lumaspruce.svg")));
    if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate) || svg.write(iconSvg().toUtf8()) < 0 || !svg.flush()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(svg.fileName()));
        return false;
    }
    for (int size : kIconSizes) {
        const QString path = out.filePath(QStringLiteral("lumaspruce-%1.png").arg(size));
        if (!renderIcon(size).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}

} // namespace pictures
