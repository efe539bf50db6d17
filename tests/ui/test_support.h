#pragma once

#include "TShape.h"
#include "Unit1.h"
#include "network.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>

// A clock for the program's random source that counts how often it is read: every
// generation reads it exactly once.
struct CountingClock {
    static inline std::uint32_t value = 1000;
    static inline int reads = 0;
    static std::uint32_t read()
    {
        ++reads;
        return value;
    }
    CountingClock()
    {
        Random.setClock(&read);
        reads = 0;
    }
    ~CountingClock() { Random.setClock(&UtcMillisecondsOfDay); }
};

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
