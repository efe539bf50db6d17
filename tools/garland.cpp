// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
//
// The garland: strands of red beads laid through the lamp centres.
#include "garland.h"

#include "LampLayout.h"
#include "painting.h"

#include <QPainter>
#include <QPointF>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <vector>

namespace pictures {

using namespace lumaspruce;

namespace {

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

} // namespace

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

} // namespace pictures
