// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include "PanelLayout.h"
#include "TJPEGImage.h"
#include "TShape.h"
#include "Unit1.h"
#include "assets.h"
#include "network.h"
#include "program_state.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

// A clock for the program's random source that counts how often it is read: every
// generation reads it exactly once. The window tests have ProgramStateTest's clock; this one
// serves tests without that fixture, and puts back the clock it replaced.
struct CountingClock {
    static inline std::uint32_t value = 1000;
    static inline int reads = 0;
    static std::uint32_t read()
    {
        ++reads;
        return value;
    }
    CountingClock() : saved(Random)
    {
        Random.setClock(&read);
        reads = 0;
    }
    ~CountingClock() { Random = saved; }
    CountingClock(const CountingClock &) = delete;
    CountingClock &operator=(const CountingClock &) = delete;

    RandomSource saved;
};

// Tests of the main window: each starts from ProgramStateTest's known network and clock.
using WindowTest = ProgramStateTest;

inline QRect toQRect(const lumaspruce::Box &box)
{
    return QRect(box.left, box.top, box.width, box.height);
}

inline QRgb rgbOf(TColor c)
{
    return toQColor(c).rgb();
}

inline QPoint lampCentre(const TShape *lamp)
{
    return lamp->circleRect().center();
}

inline TShape *lamp(const TForm1 &form, int number)
{
    return form.findChild<TShape *>(QStringLiteral("Shape%1").arg(number));
}

/// The photograph as decoded, which the window shows.
inline QImage photograph()
{
    static TJPEGImage picture;
    if (picture.Empty())
        picture.LoadFromMemory(kBackgroundJpeg, kBackgroundJpegSize, QStringLiteral("background"));
    return picture.Bitmap();
}

inline bool sameNetwork(const TNetworkState &a, const TNetworkState &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

inline QImage grabForm(TForm1 &form)
{
    return form.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Shows the form and waits until it is active and painted.
inline void showAndWait(TForm1 &form)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.firstPaintDone(); }));
}
