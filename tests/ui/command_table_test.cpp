// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// The run's rules played on the window: the cases of command_cases.h, which TForm1 on the page's
// toolkit plays too (web/tests/commands_test.cpp, and in chromium web/tests/table_player.cpp).
#include "test_support.h"

#include "TRadioGroup.h"
#include "TTimer.h"
#include "TTrackBar.h"
#include "case_names.h"
#include "command_checks.h"

#include <QElapsedTimer>
#include <QRadioButton>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace commandcases;

// Lets the event loop run until the run timer ticks once. Each pass of the loop delivers at most
// one tick of a timer, so the window gets exactly the one tick the case names. A timer that is off
// must not tick in the time its interval would have run out, and a little more.
void awaitTick(TForm1 &form, const int &ticks)
{
    const int before = ticks;
    bool givenUp = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&givenUp] { givenUp = true; });
    const bool on = form.Timer1->Enabled();
    deadline.start(on ? 10'000 : form.Timer1->Interval() + 100);
    while (ticks == before && !givenUp)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (on) {
        EXPECT_EQ(ticks, before + 1) << "the run timer did not tick";
    }
}

void play(TForm1 &form, const RunEvent &e, const int &ticks)
{
    const auto click = [&form](int button) {
        const lumaspruce::Box &box = lumaspruce::kButtons[button].box;
        QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(box.left + box.width / 2, box.top + box.height / 2));
    };
    switch (e.kind) {
    case RunEvent::Activate: {
        // What Qt sends a window as it becomes the active one.
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&form, &activate);
        break;
    }
    case RunEvent::Generate: click(0); break;
    case RunEvent::Next: click(1); break;
    case RunEvent::Automatically: click(2); break;
    case RunEvent::Stop: click(3); break;
    case RunEvent::Tick: awaitTick(form, ticks); break;
    case RunEvent::Slider: form.TrackBar1->SetPosition(e.value); break;
    case RunEvent::Mode: QTest::mouseClick(form.RadioGroup1->button(e.value), Qt::LeftButton); break;
    }
}

class Commands : public WindowTest, public ::testing::WithParamInterface<CommandCase> { };

// Commands are clicks on the picture buttons and ticks come from the event loop; no event loop
// runs between the other events, so the timer's countdown runs only while a case waits for a
// tick, and the test's own readings of the time bound what the timer may report of it.
TEST_P(Commands, SetTheTimerAndCallTheEngine)
{
    const CommandCase &c = GetParam();
    const auto start = std::make_unique<TNetworkState>(NetworkState);
    TForm1 form;
    int ticks = 0;
    form.Timer1->OnTimer = [&ticks, handler = form.Timer1->OnTimer] {
        ++ticks;
        handler();
    };

    std::vector<QElapsedTimer> before(c.events.size()), after(c.events.size());
    for (std::size_t i = 0; i < c.events.size(); ++i) {
        if (c.events[i].kind != RunEvent::Tick)
            QThread::msleep(c.events[i].waitMs);
        before[i].start();
        play(form, c.events[i], ticks);
        after[i].start();
    }

    expectNetworkAndLamps(
        c.engineCalls, *start, kClockStart, clockReads, [&form](int k) { return lamp(form, k)->BrushColor(); }, clWhite,
        LampColour);
    EXPECT_EQ(form.Timer1->Interval(), c.interval);
    if (c.countdownFrom == kTimerOff) {
        EXPECT_FALSE(form.Timer1->Enabled());
        EXPECT_EQ(form.Timer1->RemainingTime(), -1);
        return;
    }
    ASSERT_TRUE(form.Timer1->Enabled());
    // The countdown began during event `from`: it has run at least as long as the test since the
    // event returned, and at most as long as the test since the event began. A millisecond each
    // way for the timer's rounding. A tick's countdown is counted from when it fell due, which
    // may come before the test began to wait for it, so only the first bound holds there.
    const auto from = std::size_t(c.countdownFrom);
    const qint64 ranAtLeast = after[from].elapsed();
    const int remaining = form.Timer1->RemainingTime();
    const qint64 ranAtMost = before[from].elapsed();
    EXPECT_LE(remaining, std::max<qint64>(0, c.interval - ranAtLeast) + 1)
        << "the countdown was started again after event " << from;
    if (c.events[from].kind != RunEvent::Tick) {
        EXPECT_GE(remaining, c.interval - ranAtMost - 1) << "the countdown started before event " << from;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Commands, ::testing::ValuesIn(kCommandCases),
                         [](const auto &info) { return caseName(info.param.name); });

} // namespace
