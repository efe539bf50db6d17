// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
// What the X server shows of the window while the lamps change. On X11 the changed lamps go
// to the server without a paint through Qt: the window's pixels on the server must still be
// exactly those of a full paint of the window, after every change.
#include "Platform.h"
#include "test_support.h"

#include <QGuiApplication>
#include <QPaintEvent>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

// Counts the paints Qt delivers to the form, other than those of grabbing it.
struct PaintCounter : QObject {
    explicit PaintCounter(QWidget &form) { form.installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        paints += counting && e->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    QImage grab(TForm1 &form)
    {
        counting = false;
        const QImage image = grabForm(form);
        counting = true;
        return image;
    }
    bool counting = true;
    int paints = 0;
};

// The window's pixels as the X server holds them.
QImage serverPixels(const QWidget &window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return {};
    xcb_connection_t *connection = x11->connection();
    const auto width = std::uint16_t(window.width());
    const auto height = std::uint16_t(window.height());
    const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, xcb_window_t(window.winId()), 0, 0,
                                          width, height, ~0u),
                            nullptr),
        &std::free);
    if (!reply || xcb_get_image_data_length(reply.get()) != int(width) * height * 4)
        return {};
    return QImage(xcb_get_image_data(reply.get()), width, height, width * 4, QImage::Format_RGB32).copy();
}

// The lamps whose pixels differ, by number.
std::vector<int> differingLamps(const TForm1 &form, const QImage &shown, const QImage &painted)
{
    std::vector<int> lamps;
    for (int k = 1; k <= NeuronCount; ++k) {
        const QRect box = lamp(form, k)->BoundsRect();
        if (shown.copy(box) != painted.copy(box))
            lamps.push_back(k);
    }
    return lamps;
}

// A new network at every generation: the fixture's clock moves on at every reading.
using WindowPixels = ProgramStateTest;

TEST_F(WindowPixels, TheServerShowsWhatAFullPaintShowsAfterEveryChange)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    TForm1 form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.firstPaintDone(); }));
    QTest::qWait(100); // the first frame's flush

    PaintCounter counter(form);
    int repaints = 0;
    QObject::connect(&form, &TForm::repainted, [&] { repaints += counter.counting ? 1 : 0; });
    int changedLamps = 0;
    int roundsWithChanges = 0;
    for (int round = 1; round <= 40; ++round) {
        const std::vector<std::int32_t> before(std::begin(NetworkState.States), std::end(NetworkState.States));
        // Generate and Next in turns: about half the lamps at once, then a few.
        if (round % 2 != 0)
            form.Button1Click();
        else
            form.Button2Click();
        const int changedBefore = changedLamps;
        for (int k = 0; k < NeuronCount; ++k)
            changedLamps += before[std::size_t(k)] != NetworkState.States[std::size_t(k)] ? 1 : 0;
        roundsWithChanges += changedLamps > changedBefore ? 1 : 0;
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const QImage shown = serverPixels(form);
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(differingLamps(form, shown, counter.grab(form)), std::vector<int> {}) << "round " << round;
    }
    EXPECT_GT(changedLamps, 800);
    if (std::strcmp(platform().name(), "x11") != 0) {
        // The generic backend leaves every repaint to Qt: one paint a round with changes.
        EXPECT_EQ(counter.paints, roundsWithChanges);
        return;
    }
    // The lamps reached the server without Qt painting the window (its grabs paint a pixmap),
    // and the window said so once a round with changes.
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(repaints, roundsWithChanges);
}

} // namespace
