// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// The window's first activation: the first network, once, in the first frame.

#include "test_support.h"

#include "LampLayout.h"
#include "TImage.h"
#include "TJPEGImage.h"
#include "TLabel.h"
#include "TRadioGroup.h"
#include "TTimer.h"
#include "TTrackBar.h"
#include "assets.h"

#include <QPaintEvent>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Activation = WindowTest;

TEST_F(Activation, GeneratesOnceAndTheFirstPaintAlreadyShowsIt)
{
    clockNow = 45'296'789;
    TForm1 form;

    // What the lamps hold when the window is painted for the first time.
    struct FirstPaint : QObject {
        TForm1 *form;
        std::vector<TColor> colours;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint && colours.empty()) {
                for (int k = 1; k <= NeuronCount; ++k)
                    colours.push_back(lamp(*form, k)->BrushColor());
            }
            return false;
        }
    } firstPaint;
    firstPaint.form = &form;
    form.installEventFilter(&firstPaint);
    showAndWait(form);
    form.removeEventFilter(&firstPaint);

    EXPECT_EQ(clockReads, 1);
    TNetworkState expected {};
    RandomSource seeded(45'296'789);
    DrawNetwork(expected, seeded);
    EXPECT_EQ(std::memcmp(&NetworkState, &expected, sizeof expected), 0);
    ASSERT_EQ(firstPaint.colours.size(), std::size_t(NeuronCount));
    for (int k = 1; k <= NeuronCount; ++k)
        EXPECT_EQ(firstPaint.colours[k - 1], LampColour(expected.States[k - 1])) << "Shape" << k;

    // Another window taking the focus and giving it back, and a minimise and restore, do
    // not generate again.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.showMinimized();
    QTest::qWait(20);
    form.showNormal();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(clockReads, 1);
}

TEST_F(Activation, StopsTheTimer)
{
    TForm1 form;
    form.Timer1->SetEnabled(true);
    showAndWait(form);
    EXPECT_FALSE(form.Timer1->Enabled());
}

} // namespace
