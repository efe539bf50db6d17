// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// Where a window showing the photograph can be recognised by it: a grid of points in the lower
// right of the client area, away from the lamps and the command panel, where the picture is not
// black, each with the exact colour the decoded photograph gives it there. Used by the probes
// that find the window on an X screen (harness/lamp_probe, bench/window/first_frame_probe).
#pragma once

#include "LampLayout.h"
#include "TJPEGImage.h"
#include "assets.h"

#include <vector>

namespace lumaspruce {

struct PhotoPoint {
    int x; // client coordinates
    int y;
    unsigned long rgb; // 0xRRGGBB
};

inline bool nearLamp(int x, int y)
{
    for (const auto &lamp : kLamps) {
        if (x >= lamp.left - 2 && x < lamp.left + lamp.width + 2 && y >= lamp.top - 2 && y < lamp.top + lamp.height + 2)
            return true;
    }
    return false;
}

inline std::vector<PhotoPoint> photoPoints()
{
    TJPEGImage photograph;
    photograph.LoadFromMemory(kBackgroundJpeg, kBackgroundJpegSize, QStringLiteral("background"));
    const QImage &photo = photograph.Bitmap();
    std::vector<PhotoPoint> points;
    for (int y = 220; y < 740; y += 40) {
        for (int x = 300; x < 960; x += 40) {
            const int px = x + kPhotoShiftX;
            if (nearLamp(x, y) || px >= photo.width() || y >= photo.height())
                continue;
            const QRgb pixel = photo.pixel(px, y);
            if (qRed(pixel) + qGreen(pixel) + qBlue(pixel) >= 60)
                points.push_back({x, y, static_cast<unsigned long>(pixel & 0xffffff)});
        }
    }
    return points;
}

} // namespace lumaspruce
