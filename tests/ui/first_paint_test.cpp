// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// The first paint where activation follows it (as on Wayland, where a compositor activates a
// window only once it has shown a frame). Qt's offscreen platform activates a window before
// its first paint, so the activation is held back here until the window has been painted.
#include "test_support.h"

#include <QPaintEvent>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drops the window's activation until its first paint, and records the lamps it showed.
struct LateActivation : QObject {
    explicit LateActivation(TForm1 &form) : form(form) { qApp->installEventFilter(this); }
    ~LateActivation() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (watched != &form)
            return false;
        if (e->type() == QEvent::Paint && colours.empty()) {
            readsAtFirstPaint = CountingClock::reads;
            for (int k = 1; k <= NeuronCount; ++k)
                colours.push_back(lamp(form, k)->BrushColor());
        }
        return e->type() == QEvent::WindowActivate && colours.empty();
    }
    TForm1 &form;
    std::vector<TColor> colours;
    int readsAtFirstPaint = -1;
};

struct FirstPaintCase {
    const char *name;
    bool activatesOnFirstPaint;
    bool firstFrameShowsTheNetwork;
};

class FirstPaint : public ::testing::TestWithParam<FirstPaintCase> { };

TEST_P(FirstPaint, ActivationRunsOnceWhicheverComesFirst)
{
    const FirstPaintCase &c = GetParam();
    CountingClock clock;
    TForm1 form;
    form.setActivatesOnFirstPaint(c.activatesOnFirstPaint);
    LateActivation late(form);
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !late.colours.empty(); }, 5000));

    EXPECT_EQ(late.readsAtFirstPaint, c.firstFrameShowsTheNetwork ? 1 : 0);
    for (int k = 1; k <= NeuronCount; ++k) {
        const TColor expected = c.firstFrameShowsTheNetwork ? LampColour(NetworkState.States[k - 1]) : clWhite;
        EXPECT_EQ(late.colours[k - 1], expected) << "Shape" << k;
    }

    // The activation that follows, and any later one, draws no other network.
    for (int i = 0; i < 2; ++i) {
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&form, &activate);
    }
    EXPECT_EQ(CountingClock::reads, 1);
    const QImage shot = grabForm(form);
    for (int k = 1; k <= NeuronCount; ++k)
        EXPECT_EQ(shot.pixel(lampCentre(lamp(form, k))), rgbOf(LampColour(NetworkState.States[k - 1])));
}

INSTANTIATE_TEST_SUITE_P(Platforms, FirstPaint,
                         ::testing::Values(
                             // Wayland: the first request to paint is the first activation.
                             FirstPaintCase {"ActivatedOnlyAfterItsFirstFrame", true, true},
                             // X11: the paint waits a grace period for activation, then shows white lamps.
                             FirstPaintCase {"ActivatedWhenTheWindowManagerChooses", false, false}),
                         [](const ::testing::TestParamInfo<FirstPaintCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
