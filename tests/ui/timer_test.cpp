// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
// TTimer: its switch and interval as settings, its ticks never sooner than due.

#include "TForm.h"
#include "TImage.h"
#include "TJPEGImage.h"
#include "TShape.h"
#include "TTimer.h"
#include "TTrackBar.h"
#include "assets.h"
#include "case_names.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QStyle>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

namespace {

// The tick rate itself is a figure of the run benchmark; what holds on any machine, however
// busy, is that a timer that is off never ticks and that the n-th tick never comes sooner than
// n intervals after the start.
TEST(Timer, StartsOffAndTicksNoSoonerThanItsInterval)
{
    TTimer timer(nullptr, "Timer", 100);
    QElapsedTimer sinceStart;
    std::vector<qint64> ticks; // milliseconds since the start, each at most the true time
    timer.OnTimer = [&] { ticks.push_back(sinceStart.elapsed()); };
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 100);
    EXPECT_EQ(timer.RemainingTime(), -1);
    QTest::qWait(150);
    EXPECT_TRUE(ticks.empty());

    timer.SetInterval(20);
    sinceStart.start();
    timer.SetEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.size() >= 5; }, 10'000));
    timer.SetEnabled(false);
    for (std::size_t n = 1; n <= ticks.size(); ++n)
        EXPECT_GE(ticks[n - 1], 20 * qint64(n)) << "tick " << n;

    const std::size_t stoppedAt = ticks.size();
    QTest::qWait(60);
    EXPECT_EQ(ticks.size(), stoppedAt);
    EXPECT_EQ(timer.RemainingTime(), -1);
}

// Switching on while on and setting the same interval leave the countdown running; a new
// interval restarts it. No event loop runs in between, so the countdown cannot expire and
// start again; the test's own reading of the time bounds what the timer may report.
TEST(Timer, RepeatedSettingsKeepTheCountdown)
{
    TTimer timer(nullptr, "Timer", 200);
    timer.SetEnabled(true);
    // Started after the countdown began, so it never reads more than the countdown has run.
    QElapsedTimer sinceStart;
    sinceStart.start();
    QThread::msleep(40);
    timer.SetEnabled(true);
    timer.SetInterval(200);
    const qint64 ran = sinceStart.elapsed();
    EXPECT_LE(timer.RemainingTime(), std::max<qint64>(0, 200 - ran)) << "countdown restarted after " << ran << " ms";

    // Started before the new countdown, so it never reads less than the countdown has run.
    QElapsedTimer sinceChange;
    sinceChange.start();
    timer.SetInterval(180);
    const int remaining = timer.RemainingTime();
    EXPECT_GE(remaining, 180 - sinceChange.elapsed()) << "a new interval starts a new countdown";
    EXPECT_EQ(timer.Interval(), 180);

    timer.SetEnabled(false);
    timer.SetInterval(40);
    EXPECT_FALSE(timer.Enabled()) << "setting the interval does not switch it on";
    EXPECT_EQ(timer.RemainingTime(), -1);
}

} // namespace
