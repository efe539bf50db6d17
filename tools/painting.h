// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
//
// What the picture renderer's painters share: a seeded generator and colour blending.
#pragma once

#include <QColor>

#include <cstdint>
#include <numbers>

namespace pictures {

inline constexpr double kPi = std::numbers::pi;

// splitmix64: tiny, fast and identical on every platform, unlike std distributions.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) { }
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; } // [0, 1)
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    bool chance(double p) { return uniform() < p; }

private:
    std::uint64_t state_;
};

inline double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

inline QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(lerp(a.redF(), b.redF(), t), lerp(a.greenF(), b.greenF(), t), lerp(a.blueF(), b.blueF(), t),
                            lerp(a.alphaF(), b.alphaF(), t));
}

} // namespace pictures
