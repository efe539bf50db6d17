// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
// The first frame on a real X server. With a window manager, X11 asks for the first paint
// a moment before it activates the window; the window must still show the network that
// activation draws. Without a window manager nothing activates it, and the lamps stay white
// until something does.
#include "TTrackBar.h"
#include "test_support.h"

#include <QPaintEvent>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The lamps' colours at the window's first paint, and whether the slider had the focus at its
// first paint.
struct FirstPaint : QObject {
    explicit FirstPaint(TForm1 &form) : form(form)
    {
        form.installEventFilter(this);
        form.TrackBar1->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() != QEvent::Paint)
            return false;
        if (watched == form.TrackBar1) {
            if (!sliderPainted)
                sliderFocusedAtFirstPaint = form.TrackBar1->hasFocus();
            sliderPainted = true;
        } else if (colours.empty()) {
            for (int k = 1; k <= NeuronCount; ++k)
                colours.push_back(lamp(form, k)->BrushColor());
        }
        return false;
    }
    TForm1 &form;
    std::vector<TColor> colours;
    bool sliderPainted = false;
    bool sliderFocusedAtFirstPaint = false;
};

bool windowManagerRunning()
{
    return qEnvironmentVariable("LUMASPRUCE_TEST_WM") == "1";
}

TEST(FirstFrame, ShowsTheNetworkWhenTheWindowIsActivatedAsItIsShown)
{
    ASSERT_TRUE(windowManagerRunning());
    // A window manager takes in the first window of its session more slowly than any later one:
    // on a loaded machine xfwm4 took longer than the window waits for its activation. A window
    // of the test's own comes first, so that the window under test meets a window manager as
    // it is on a desktop, settled.
    {
        QWidget earlier;
        earlier.resize(100, 100);
        earlier.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&earlier, 20000));
    }
    CountingClock clock;
    TForm1 form;
    FirstPaint first(form);
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first.colours.empty(); }, 5000));
    EXPECT_TRUE(form.isActiveWindow());
    EXPECT_EQ(CountingClock::reads, 1);
    for (int k = 1; k <= NeuronCount; ++k)
        EXPECT_EQ(first.colours[k - 1], LampColour(NetworkState.States[k - 1])) << "Shape" << k;
    // The first frame already shows the slider with the focus that activation gives it, rather
    // than a paint without it that the focus repaints at once.
    EXPECT_TRUE(first.sliderFocusedAtFirstPaint);

    // Another window taking the focus and the window taking it back draw no new network.
    QWidget other;
    other.setWindowTitle(QStringLiteral("other"));
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(CountingClock::reads, 1);
}

TEST(FirstFrame, IsWhiteUntilTheWindowIsFirstActivated)
{
    ASSERT_FALSE(windowManagerRunning());
    CountingClock clock;
    TForm1 form;
    FirstPaint first(form);
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first.colours.empty(); }, 5000));
    EXPECT_FALSE(form.isActiveWindow());
    EXPECT_EQ(CountingClock::reads, 0);
    for (int k = 1; k <= NeuronCount; ++k)
        EXPECT_EQ(first.colours[k - 1], clWhite) << "Shape" << k;

    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(CountingClock::reads, 1);
    const QImage shot = grabForm(form);
    for (int k = 1; k <= NeuronCount; ++k)
        EXPECT_EQ(shot.pixel(lampCentre(lamp(form, k))), rgbOf(LampColour(NetworkState.States[k - 1])));
}

} // namespace
