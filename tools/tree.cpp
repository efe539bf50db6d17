// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
//
// The fir is a cone of boughs in whorls round the trunk, each bough a spray of needles and
// snow; the photograph is painted at twice its size and averaged down, then given film grain.
#include "tree.h"

#include "garland.h"
#include "painting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace pictures {

namespace {

constexpr int kSupersample = 2; // paint at 2x, then average down

// Tree geometry, in photograph coordinates.
constexpr double kTreeCx = 528;       // trunk axis
constexpr double kTreeHalfBase = 285; // half width at the bottom edge
constexpr double kEyeLevel = 380;     // camera height, for the slight perspective of boughs

// Outline of the crown: a cone that is a little fuller than straight lines.
double crownHalfWidth(double y)
{
    if (y <= 0)
        return 0;
    return kTreeHalfBase * std::pow(std::min(y, double(kPhotoH)) / kPhotoH, 0.62);
}

// One bough: a flat spray that leaves the trunk horizontally at `angle` around
// it and droops towards the tip. It is modelled in 3D (x right, y down, z
// towards the camera) and projected with a slight tilt, so boughs that point
// at the camera are foreshortened and show their twigs spreading sideways.
struct Bough {
    QPointF base; // on the trunk, photograph coordinates
    double angle; // around the trunk; sin > 0 points towards the camera
    double tilt;  // how much depth shifts a point down the picture
    double reach; // 3D length
    double droop;
    double snow; // 0..1, how much snow it carries
    std::uint64_t seed;

    double facing() const { return std::sin(angle); }
    double side() const { return std::cos(angle); }
    // Screen offset of a 3D direction.
    QPointF project(double x, double y, double z) const { return QPointF(x, y + tilt * z); }
    QPointF at(double t) const
    {
        const double r = reach * t;
        return base + project(r * side(), reach * (droop * t * t - 0.06 * t), r * facing());
    }
    // Screen image of a unit direction in the bough's plane, `a` radians off
    // its axis, plus a little extra `sag`.
    QPointF planeDir(double a, double sag) const
    {
        const double c = std::cos(a), s = std::sin(a);
        return project(c * side() - s * facing(), sag, c * facing() + s * side());
    }
};

// Whorls of boughs around the trunk, spaced wider towards the bottom. Sorted
// back to front so that nearer boughs overlap the ones behind them.
std::vector<Bough> makeBoughs(Rng &rng)
{
    std::vector<Bough> boughs;
    constexpr int kWhorls = 25;
    for (int w = 0; w < kWhorls; ++w) {
        const double f = double(w) / (kWhorls - 1);
        const double y0 = 8 + 690 * std::pow(f, 1.1) + rng.uniform(-3, 3);
        const double reach = crownHalfWidth(y0 + 0.2 * crownHalfWidth(y0) + 8) + 5;
        const int count = std::clamp(int(std::lround(7 + reach / 11)), 7, 30);
        const double spin = rng.uniform(0, 2 * kPi);
        const double tilt = 0.30 + 0.12 * (y0 - kEyeLevel) / kEyeLevel;
        for (int i = 0; i < count; ++i) {
            Bough b;
            b.angle = spin + 2 * kPi * (i + rng.uniform(-0.3, 0.3)) / count;
            b.base = QPointF(kTreeCx + rng.uniform(-2, 2), y0);
            b.tilt = tilt;
            b.reach = reach * rng.uniform(0.8, 1.03);
            b.droop = rng.uniform(0.16, 0.26);
            b.snow = rng.uniform(0.35, 1.0);
            b.seed = rng.next();
            boughs.push_back(b);
        }
    }
    // The leader: the young upright shoot at the very top.
    boughs.push_back({QPointF(kTreeCx, 30), -kPi / 2, 1.0, 34, 0.0, 0.6, rng.next()});

    std::stable_sort(boughs.begin(), boughs.end(),
                     [](const Bough &a, const Bough &b) { return a.facing() * a.reach < b.facing() * b.reach; });
    return boughs;
}

// Needle shades from the shadowed heart of the tree to sunlit tips.
QColor needleShade(double s)
{
    static const std::array<QColor, 5> stops {QColor(6, 18, 14), QColor(16, 40, 28), QColor(32, 68, 42),
                                              QColor(58, 98, 60), QColor(104, 138, 96)};
    s = std::clamp(s, 0.0, 0.999) * (stops.size() - 1);
    const auto i = static_cast<std::size_t>(s);
    return mix(stops[i], stops[i + 1], s - i);
}

constexpr int kShadeBuckets = 16;

// Needles are collected per shade and drawn dark to light, which is both
// faster (few pen changes) and lets the lighter tips sit on top.
using NeedleBuckets = std::array<std::vector<QLineF>, kShadeBuckets>;

struct SnowClump {
    QPointF centre;
    double angle; // degrees, follows the twig
    double rx, ry;
};

// A bough is its main axis plus alternating side twigs, all carrying needles,
// with snow resting along the upper side of the twigs.
void drawBough(QPainter &p, const Bough &b)
{
    Rng rng(b.seed);
    NeedleBuckets buckets;
    std::vector<SnowClump> snow;
    const double depthLight = 0.5 + 0.5 * (0.5 + 0.5 * b.facing());
    const double sideLight = -0.11 * b.side();
    const double snowiness = b.snow * std::clamp(0.6 + 0.4 * b.facing(), 0.1, 1.0);

    auto needles = [&](QPointF at, double axisAngle, double len, double shade) {
        for (int k = 0; k < 4; ++k) {
            const double a = axisAngle + (k % 2 ? 1 : -1) * rng.uniform(0.5, 1.2);
            const QPointF d = b.planeDir(a, rng.uniform(-0.25, 0.45));
            const double s = shade + rng.uniform(-0.12, 0.12) + 0.06 * (k >= 2);
            const int bucket = std::clamp(int(s * kShadeBuckets), 0, kShadeBuckets - 1);
            buckets[bucket].emplace_back(at, at + d * len * rng.uniform(0.75, 1.2));
        }
    };
    auto addSnow = [&](QPointF at, QPointF dir, double r) {
        snow.push_back({at - QPointF(0, r * 0.45), std::atan2(dir.y(), dir.x()) * 180 / kPi, r * 1.5, r * 0.75});
    };

    constexpr double kStep = 2.0; // 3D length between needle tufts
    const int steps = std::max(6, int(b.reach / kStep));
    double nextTwig = rng.uniform(0.05, 0.12);
    int twigSide = rng.chance(0.5) ? 1 : -1;
    for (int i = 1; i <= steps; ++i) {
        const double t = double(i) / steps;
        const QPointF pt = b.at(t);
        const double shade = (0.1 + 0.72 * t * t) * depthLight + sideLight;
        if (t > 0.25)
            needles(pt, 0.0, 4.6 - 1.6 * t, shade);
        if (t >= nextTwig && t < 0.94) {
            // Twigs leave at ~50 degrees in the bough's plane, shorter towards the tip.
            double a = twigSide * rng.uniform(0.75, 1.05);
            const double len = std::min(44.0, b.reach * (1 - t) * rng.uniform(0.35, 0.5));
            const int twigSteps = std::max(2, int(len / kStep));
            // Snow settles as one continuous cap over part of the twig.
            const bool snowy = rng.chance(0.7 * snowiness);
            const double cap0 = rng.uniform(0.0, 0.35), cap1 = cap0 + rng.uniform(0.3, 0.6);
            const double capDepth = rng.uniform(1.4, 2.8) * (0.7 + 0.5 * snowiness);
            QPointF q = pt;
            for (int k = 1; k <= twigSteps; ++k) {
                const double f = double(k) / twigSteps;
                a -= twigSide * 0.02; // twigs curve gently towards the tip
                const QPointF d = b.planeDir(a, 0.08 + 0.35 * f);
                q += d * (len / twigSteps);
                needles(q, a, (4.4 - 1.2 * f) * rng.uniform(0.85, 1.1), shade + 0.12 * f);
                if (snowy && f > cap0 && f < cap1) {
                    const double along = (f - cap0) / (cap1 - cap0);
                    addSnow(q, d, capDepth * std::pow(std::sin(kPi * along), 0.6) * rng.uniform(0.8, 1.15) + 0.5);
                }
            }
            twigSide = -twigSide;
            nextTwig = t + rng.uniform(3.5, 6.5) / b.reach;
        }
        // A little snow on the axis itself, where it is not hidden under twig snow.
        if (t > 0.35 && t < 0.85 && rng.chance(0.5 * snowiness))
            addSnow(pt, b.at(std::min(1.0, t + 0.02)) - pt, rng.uniform(2.0, 3.6));
    }

    // The bough shades whatever lies below and behind it; many of these soft
    // strokes add up to the dark hollows between the tiers.
    QPainterPath under;
    under.moveTo(b.at(0.1));
    for (int i = 2; i <= 7; ++i) // stops short of the tip: no halo on the backdrop
        under.lineTo(b.at(i / 10.0));
    p.setBrush(Qt::NoBrush);
    for (auto [width, alpha] : {std::pair {28.0, 16}, std::pair {15.0, 26}}) {
        p.setPen(QPen(QColor(0, 8, 4, alpha), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(under.translated(0, 7));
    }

    for (int k = 0; k < kShadeBuckets; ++k) {
        if (buckets[k].empty())
            continue;
        p.setPen(QPen(needleShade((k + 0.5) / kShadeBuckets), 0.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLines(buckets[k].data(), int(buckets[k].size()));
    }

    // Snow: a soft blue shadow first, then the clump lit from the upper left.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 34, 46, 70));
    for (const SnowClump &c : snow) {
        p.save();
        p.translate(c.centre + QPointF(0.6, c.ry * 0.8));
        p.rotate(c.angle);
        p.drawEllipse(QPointF(0, 0), c.rx * 1.05, c.ry * 0.9);
        p.restore();
    }
    const double lit = 0.6 + 0.4 * depthLight;
    for (const SnowClump &c : snow) {
        p.save();
        p.translate(c.centre);
        p.rotate(c.angle);
        QRadialGradient g(QPointF(-c.rx * 0.25, -c.ry * 0.45), std::max(c.rx, c.ry) * 1.25);
        g.setColorAt(0.0, mix(QColor(160, 172, 190), QColor(248, 250, 253), lit));
        g.setColorAt(0.55, mix(QColor(130, 144, 166), QColor(214, 223, 237), lit));
        g.setColorAt(1.0, mix(QColor(86, 102, 128, 110), QColor(150, 166, 192, 150), lit));
        p.setBrush(g);
        p.drawEllipse(QPointF(0, 0), c.rx, c.ry);
        p.restore();
    }
}

} // namespace

QImage renderBackground()
{
    Rng rng(0x4c756d6173707275ULL); // "Lumaspru"
    QImage big(kPhotoW * kSupersample, kPhotoH * kSupersample, QImage::Format_RGB32);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kSupersample, kSupersample);

    // Studio backdrop: mid grey, a touch brighter behind the tree.
    QRadialGradient backdrop(QPointF(kPhotoW * 0.5, kPhotoH * 0.42), kPhotoW * 0.78);
    backdrop.setColorAt(0.0, QColor(146, 146, 148));
    backdrop.setColorAt(0.6, QColor(124, 124, 127));
    backdrop.setColorAt(1.0, QColor(98, 98, 102));
    p.fillRect(QRectF(0, 0, kPhotoW, kPhotoH), backdrop);

    // Trunk, mostly hidden by the lowest boughs.
    QLinearGradient bark(QPointF(kTreeCx - 16, 0), QPointF(kTreeCx + 16, 0));
    bark.setColorAt(0.0, QColor(44, 30, 22));
    bark.setColorAt(0.35, QColor(92, 64, 44));
    bark.setColorAt(1.0, QColor(36, 24, 18));
    p.fillRect(QRectF(kTreeCx - 15, 560, 30, kPhotoH - 560), bark);

    // Deep shadow inside the crown, so gaps between boughs read as depth.
    QPainterPath crown;
    crown.moveTo(kTreeCx, 50);
    for (double y = 50; y <= 700; y += 10)
        crown.lineTo(kTreeCx - 0.65 * crownHalfWidth(y), y);
    for (double y = 700; y >= 50; y -= 10)
        crown.lineTo(kTreeCx + 0.65 * crownHalfWidth(y), y);
    crown.closeSubpath();
    p.fillPath(crown, QColor(10, 24, 17));

    for (const Bough &b : makeBoughs(rng))
        drawBough(p, b);
    drawGarland(p);
    p.end();

    QImage photo = big.scaled(kPhotoW, kPhotoH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGB32);

    // Film grain: mostly luminance, a hint of colour, roughly Gaussian.
    for (int y = 0; y < kPhotoH; ++y) {
        auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < kPhotoW; ++x) {
            const double n = (rng.uniform() + rng.uniform() + rng.uniform() - 1.5) * 5.0;
            const double c = rng.uniform(-1.5, 1.5);
            auto ch = [](double v) { return std::clamp(int(std::lround(v)), 0, 255); };
            const QRgb px = line[x];
            line[x] = qRgb(ch(qRed(px) + n + c), ch(qGreen(px) + n), ch(qBlue(px) + n - c));
        }
    }
    return photo;
}

} // namespace pictures
