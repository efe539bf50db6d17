// render_pictures: paints the two built-in pictures of Lumaspruce.
//
//   render_pictures [--png[=DIR]] [--icons ICON-DIR] <output-dir>
//   render_pictures --icons ICON-DIR
//
// writes <output-dir>/background.jpg (1024x768, the snowy fir with its red bead
// garland) and <output-dir>/button.jpg (50x48, a flat fir icon). With --png it
// also writes PNG previews (to DIR, default <output-dir>), including one with
// the window's lamps drawn over the photograph. With --icons it writes the
// application icon for the desktop's icon theme to ICON-DIR: lumaspruce.svg and
// lumaspruce-<N>.png for N = 16, 24, 32, 48, 64, 128 and 256.
//
// Everything is driven by a fixed-seed generator, so the same binary always
// produces byte-identical files. The JPEGs are written with libjpeg directly
// (baseline, 8-bit, RGB) so that the format does not depend on Qt's plugins.

#include "LampLayout.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <optional>
#include <set>
#include <vector>

#include <jpeglib.h>

using namespace lumaspruce;

namespace {

constexpr int kPhotoW = 1024;
constexpr int kPhotoH = 768;
constexpr int kSupersample = 2; // paint at 2x, then average down
constexpr int kButtonW = 50;
constexpr int kButtonH = 48;
constexpr int kJpegQuality = 88;
constexpr double kPi = std::numbers::pi;

// splitmix64: tiny, fast and identical on every platform, unlike std distributions.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed) { }
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; } // [0, 1)
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    bool chance(double p) { return uniform() < p; }

private:
    std::uint64_t m_state;
};

double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}
QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(lerp(a.redF(), b.redF(), t), lerp(a.greenF(), b.greenF(), t), lerp(a.blueF(), b.blueF(), t),
                            lerp(a.alphaF(), b.alphaF(), t));
}

// ---------------------------------------------------------------------------
// Tree geometry (photograph coordinates)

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

// ---------------------------------------------------------------------------
// Garland: strands of red beads through the lamp centres.

// Each strand lists the lamps in the order the garland passes them, upper
// left to lower right. The garland is doubled in places, so some strands
// split off a main strand and join it again at a shared lamp. Leads carry a
// strand on past its first/last lamp towards the crown's edge, where it
// disappears round the tree.
struct Strand {
    std::vector<int> lamps;
    std::optional<QPointF> leadIn, leadOut;
};

const std::vector<Strand> &garland()
{
    static const std::vector<Strand> strands {
        // Upper band
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, QPointF(456, 101), QPointF(684, 316)},
        {{1, 62, 63, 64, 65, 7}, {}, {}},
        // Middle band
        {{21, 22, 23, 25, 27, 29, 31, 33, 35, 37, 39, 41, 42, 43, 44, 46, 48, 49, 52, 53, 55, 56, 57, 58, 60, 61},
         QPointF(396, 258),
         QPointF(724, 458)},
        {{21, 24, 26, 28, 30, 32, 34, 36, 38, 39}, {}, {}},
        {{43, 45, 99, 48}, {}, {}},
        {{57, 59, 60}, {}, {}},
        // Lower band
        {{67, 70, 72, 74, 76, 77, 79, 82, 83, 85, 87, 89, 91, 92, 93, 94, 96, 98, 80, 78, 88, 90, 54, 50, 51, 68},
         QPointF(340, 428),
         QPointF(764, 652)},
        {{66, 69, 71, 73, 75, 100, 81, 83}, QPointF(342, 458), {}},
        {{85, 86, 89}, {}, {}},
        {{94, 95, 97, 40, 84, 78}, {}, {}},
        {{54, 47, 68}, {}, {}},
    };
    return strands;
}

QPointF lampCentre(int number)
{
    const LampBox &l = lamp(number);
    return QPointF(lampCentreX(l) + 0.5, lampCentreY(l) + 0.5); // middle of the centre pixel
}

// Centripetal Catmull-Rom segment p1->p2: passes through every control point
// without the loops a uniform parameterisation makes in tight zig-zags.
QPointF catmullRom(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double u)
{
    auto knot = [](QPointF a, QPointF b) {
        return std::max(1e-4, std::sqrt(std::hypot(b.x() - a.x(), b.y() - a.y())));
    };
    const double t0 = 0, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
    const double t = lerp(t1, t2, u);
    const QPointF a1 = (t1 - t) / (t1 - t0) * p0 + (t - t0) / (t1 - t0) * p1;
    const QPointF a2 = (t2 - t) / (t2 - t1) * p1 + (t - t1) / (t2 - t1) * p2;
    const QPointF a3 = (t3 - t) / (t3 - t2) * p2 + (t - t2) / (t3 - t2) * p3;
    const QPointF b1 = (t2 - t) / (t2 - t0) * a1 + (t - t0) / (t2 - t0) * a2;
    const QPointF b2 = (t3 - t) / (t3 - t1) * a2 + (t - t1) / (t3 - t1) * a3;
    return (t2 - t) / (t2 - t1) * b1 + (t - t1) / (t2 - t1) * b2;
}

struct StrandPath {
    std::vector<QPointF> curve; // dense polyline for the string
    std::vector<QPointF> beads;
};

// Beads are spaced evenly within each span between control points, so that
// one bead sits exactly on every lamp centre.
StrandPath layOut(const Strand &s)
{
    std::vector<QPointF> pts;
    if (s.leadIn)
        pts.push_back(*s.leadIn);
    for (int n : s.lamps)
        pts.push_back(lampCentre(n));
    if (s.leadOut)
        pts.push_back(*s.leadOut);

    constexpr double kBeadPitch = 7.0;
    constexpr int kSamples = 48;
    StrandPath out;
    const auto n = pts.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const QPointF p0 = i > 0 ? pts[i - 1] : 2 * pts[0] - pts[1];
        const QPointF p3 = i + 2 < n ? pts[i + 2] : 2 * pts[n - 1] - pts[n - 2];
        std::vector<QPointF> seg;
        std::vector<double> arc {0};
        for (int k = 0; k <= kSamples; ++k) {
            seg.push_back(catmullRom(p0, pts[i], pts[i + 1], p3, double(k) / kSamples));
            if (k > 0)
                arc.push_back(arc.back() + std::hypot(seg[k].x() - seg[k - 1].x(), seg[k].y() - seg[k - 1].y()));
        }
        out.curve.insert(out.curve.end(), seg.begin() + (i > 0 ? 1 : 0), seg.end());
        const int beads = std::max(1, int(std::lround(arc.back() / kBeadPitch)));
        for (int b = 0; b < beads; ++b) {
            const double want = arc.back() * b / beads;
            const auto it = std::lower_bound(arc.begin(), arc.end(), want);
            const auto k = std::size_t(std::max<std::ptrdiff_t>(1, it - arc.begin()));
            const double f = (want - arc[k - 1]) / std::max(1e-9, arc[k] - arc[k - 1]);
            out.beads.push_back(seg[k - 1] + (seg[k] - seg[k - 1]) * std::clamp(f, 0.0, 1.0));
        }
    }
    out.beads.push_back(pts.back());
    return out;
}

void drawGarland(QPainter &p)
{
    std::vector<StrandPath> paths;
    for (const Strand &s : garland())
        paths.push_back(layOut(s));

    constexpr double kBeadRadius = 3.0;
    p.setBrush(Qt::NoBrush);
    for (const StrandPath &sp : paths) { // contact shadow on the needles
        p.setPen(QPen(QColor(0, 12, 6, 70), 5.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPolygonF shadow;
        for (QPointF q : sp.curve)
            shadow << q + QPointF(1.2, 2.2);
        p.drawPolyline(shadow);
    }
    p.setPen(QPen(QColor(70, 10, 12), 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const StrandPath &sp : paths)
        p.drawPolyline(sp.curve.data(), int(sp.curve.size()));

    p.setPen(Qt::NoPen);
    for (const StrandPath &sp : paths) {
        for (QPointF c : sp.beads) {
            QRadialGradient g(c, kBeadRadius * 1.05, c + QPointF(-1.0, -1.1));
            g.setColorAt(0.0, QColor(255, 150, 140));
            g.setColorAt(0.3, QColor(222, 34, 40));
            g.setColorAt(0.75, QColor(150, 12, 20));
            g.setColorAt(1.0, QColor(70, 4, 10));
            p.setBrush(g);
            p.drawEllipse(c, kBeadRadius, kBeadRadius);
            p.setBrush(QColor(255, 245, 240, 210)); // specular glint
            p.drawEllipse(c + QPointF(-1.1, -1.2), 0.65, 0.55);
        }
    }
}

// ---------------------------------------------------------------------------
// Pictures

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

// ---------------------------------------------------------------------------
// The flat fir of the button, shared with the application icon. Coordinates
// are the button's 50x48 pixels.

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

// ---------------------------------------------------------------------------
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

// Writes lumaspruce.svg and lumaspruce-<N>.png for every icon size.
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

// Baseline JPEG, 8-bit RGB, no chroma subsampling (keeps the red beads crisp).
bool writeJpeg(const QImage &image, const QString &path)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    jpeg_compress_struct cinfo {};
    jpeg_error_mgr jerr {};
    cinfo.err = jpeg_std_error(&jerr); // on error libjpeg reports and exits
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = JDIMENSION(rgb.width());
    cinfo.image_height = JDIMENSION(rgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, kJpegQuality, TRUE);
    cinfo.optimize_coding = TRUE; // smaller Huffman tables; still baseline
    for (int c = 0; c < 3; ++c)
        cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPLE *>(rgb.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(file) == 0;
}

// The lamps as the window draws them, for checking the garland by eye.
QImage withLamps(QImage photo)
{
    QPainter p(&photo);
    p.setPen(Qt::black);
    for (const LampBox &l : kLamps) {
        p.setBrush(l.number % 2 ? QColor(50, 205, 50) : QColor(230, 30, 30));
        p.drawEllipse(QRect(l.left + kPhotoShiftX, l.top, l.width - 1, l.height - 1));
    }
    return photo;
}

bool everyLampOnGarland()
{
    std::set<int> seen;
    for (const Strand &s : garland())
        seen.insert(s.lamps.begin(), s.lamps.end());
    bool ok = true;
    for (const LampBox &l : kLamps) {
        if (!seen.count(l.number)) {
            std::fprintf(stderr, "Shape%d is not on any garland strand\n", l.number);
            ok = false;
        }
    }
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QString outDir, previewDir, iconDir;
    bool previews = false, usage = false;
    for (int i = 1; i < argc && !usage; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--png")) {
            previews = true;
        } else if (arg.startsWith(QLatin1String("--png="))) {
            previews = true;
            previewDir = arg.mid(6);
        } else if (arg == QLatin1String("--icons") && i + 1 < argc) {
            iconDir = QString::fromLocal8Bit(argv[++i]);
            usage = iconDir.isEmpty();
        } else if (arg.startsWith(QLatin1String("--icons="))) {
            iconDir = arg.mid(8);
            usage = iconDir.isEmpty();
        } else if (outDir.isEmpty() && !arg.startsWith(QLatin1Char('-'))) {
            outDir = arg;
        } else {
            usage = true;
        }
    }
    // The pictures need an output directory; the icons alone do not.
    if (usage || (outDir.isEmpty() && (iconDir.isEmpty() || previews))) {
        std::fprintf(stderr,
                     "usage: %s [--png[=DIR]] <output-dir>\n"
                     "       %s [--png[=DIR]] --icons <icon-dir> <output-dir>\n"
                     "       %s --icons <icon-dir>\n",
                     argv[0], argv[0], argv[0]);
        return 2;
    }

    if (!iconDir.isEmpty()) {
        if (!QDir().mkpath(iconDir)) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(iconDir));
            return 1;
        }
        if (!writeIcons(iconDir))
            return 1;
        if (outDir.isEmpty())
            return 0;
    }

    if (previewDir.isEmpty())
        previewDir = outDir;
    if (!everyLampOnGarland())
        return 1;
    for (const QString &dir : {outDir, previewDir}) {
        if (!QDir().mkpath(dir)) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(dir));
            return 1;
        }
    }

    const QImage background = renderBackground();
    const QImage button = renderButton();
    const QDir out(outDir);
    if (!writeJpeg(background, out.filePath(QStringLiteral("background.jpg"))) ||
        !writeJpeg(button, out.filePath(QStringLiteral("button.jpg"))))
        return 1;

    if (previews) {
        const QDir pv(previewDir);
        bool ok = background.save(pv.filePath(QStringLiteral("background.png"))) &&
                  withLamps(background).save(pv.filePath(QStringLiteral("background_lamps.png"))) &&
                  button.save(pv.filePath(QStringLiteral("button.png"))) &&
                  button.scaled(button.size() * 8).save(pv.filePath(QStringLiteral("button_8x.png")));
        if (!ok) {
            std::fprintf(stderr, "cannot write previews to %s\n", qPrintable(previewDir));
            return 1;
        }
    }
    return 0;
}
