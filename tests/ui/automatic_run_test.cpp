// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// The automatic run on the window: what the table of cases does not state.

#include "test_support.h"

#include "LampLayout.h"
#include "TImage.h"
#include "TJPEGImage.h"
#include "TLabel.h"
#include "TRadioGroup.h"
#include "TTimer.h"
#include "TTrackBar.h"
#include "assets.h"
#include "command_cases.h"

#include <QElapsedTimer>
#include <QRadioButton>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace {

using lumaspruce::kButtons;
using lumaspruce::kModeItems;

using commandcases::kHopefield;
using commandcases::kRandom;

using AutomaticRun = WindowTest;

// No event loop runs in between, so the countdown cannot expire and start again; the test's
// own reading of the time bounds what the timer may report, however busy the machine is.
TEST_F(AutomaticRun, AnotherClickKeepsTheCountdownUnlessTheSliderMoved)
{
    TForm1 form;
    form.RadioGroup1->SetItemIndex(kHopefield);
    form.Button3Click(); // 200 ms at the start position
    // Started after the countdown began, so it never reads more than the countdown has run.
    QElapsedTimer sinceFirstClick;
    sinceFirstClick.start();
    QThread::msleep(40);
    form.Button3Click();
    const qint64 ran = sinceFirstClick.elapsed();
    EXPECT_LE(form.Timer1->RemainingTime(), std::max<qint64>(0, 200 - ran)) << "restarted after " << ran << " ms";

    form.TrackBar1->SetPosition(9);
    // Started before the new countdown, so it never reads less than the countdown has run.
    QElapsedTimer sinceMove;
    sinceMove.start();
    form.Button3Click();
    const int remaining = form.Timer1->RemainingTime();
    // The timer keeps its start and reads the time in whole milliseconds of the clock, each
    // rounded down, so between two readings it may count one millisecond more than ran.
    EXPECT_GE(remaining, 180 - sinceMove.elapsed() - 1) << "the slider moved: a new countdown of 180 ms";
    EXPECT_EQ(form.Timer1->Interval(), 180);
    form.Button4Click();
}

// Counts the ticks of the run timer on their way to the form's handler.
struct TickCounter {
    int ticks = 0;
    explicit TickCounter(TForm1 &form)
    {
        form.Timer1->OnTimer = [this, &form, handler = form.Timer1->OnTimer] {
            ++ticks;
            handler();
            (void)form;
        };
    }
};

TEST_F(AutomaticRun, ModeIsReadAfreshAtEveryTick)
{
    TForm1 form;
    TickCounter counter(form);
    form.TrackBar1->SetPosition(1);
    form.Button3Click(); // Random: a new network at once
    form.RadioGroup1->button(kHopefield)->click();
    const auto lastDrawn = std::make_unique<TNetworkState>(NetworkState);
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.ticks >= 1; }));
    form.Button4Click();

    // Every tick since the switch swept the last randomly drawn network by rows.
    for (int t = 0; t < counter.ticks; ++t)
        SweepRows(*lastDrawn);
    EXPECT_TRUE(sameNetwork(NetworkState, *lastDrawn));
}

TEST_F(AutomaticRun, RunsOnWhileMinimised)
{
    TForm1 form;
    TickCounter counter(form);
    showAndWait(form);
    form.TrackBar1->SetPosition(1);
    form.Button3Click();
    form.showMinimized();
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.ticks >= 3; }, 10'000)) << "ticks while minimised";
    EXPECT_TRUE(form.Timer1->Enabled());
    const auto whileMinimised = counter.ticks;
    form.showNormal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.ticks > whileMinimised; }, 10'000)) << "ticks after restoring";
    form.Button4Click();
}

} // namespace
