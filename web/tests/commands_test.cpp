// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

// The run's rules (command_cases.h) played on TForm1 built with the page's toolkit, natively:
// the same TForm1 and toolkit the page runs as WebAssembly.

#include "TImage.h"
#include "TRadioGroup.h"
#include "TShape.h"
#include "TTimer.h"
#include "TTrackBar.h"
#include "Unit1.h"
#include "case_names.h"
#include "command_checks.h"
#include "program_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace commandcases;

class Commands : public ProgramStateTest, public ::testing::WithParamInterface<CommandCase> { };

// The page's clock moves on by each event's wait; a Tick is the page's wake-up at the time the
// timer asked for, or with the timer off, at the time its interval would have run out.
TEST_P(Commands, SetTheTimerAndCallTheEngine)
{
    const CommandCase &c = GetParam();
    const auto start = std::make_unique<TNetworkState>(NetworkState);
    TForm1 form;
    double now = 0;
    std::vector<double> at; // the page's clock at each event
    for (const RunEvent &e : c.events) {
        const double due = form.Timer1->due();
        if (e.kind == RunEvent::Tick) {
            ASSERT_TRUE(due < 0 || due >= now) << "the case waits past the due time";
            now = due < 0 ? now + form.Timer1->Interval() : due;
        } else {
            now += e.waitMs;
        }
        at.push_back(now);
        switch (e.kind) {
        case RunEvent::Activate: form.Activate(now); break;
        case RunEvent::Generate: form.Click(form.Image2, 1, now); break;
        case RunEvent::Next: form.Click(form.Image3, 1, now); break;
        case RunEvent::Automatically: form.Click(form.Image4, 1, now); break;
        case RunEvent::Stop: form.Click(form.Image5, 1, now); break;
        case RunEvent::Tick:
            form.WakeUp(now);
            if (due >= 0) {
                EXPECT_GT(form.Timer1->due(), due) << "the wake-up did not tick";
            }
            break;
        case RunEvent::Slider: form.TrackBar1->SetPosition(e.value); break;
        case RunEvent::Mode: form.RadioGroup1->SetItemIndex(e.value); break;
        }
    }

    expectNetworkAndLamps(
        c.engineCalls, *start, kClockStart, clockReads, [&form](int k) { return form.Shapes[k - 1]->BrushColor(); },
        clWhite, LampColour);
    EXPECT_EQ(form.Timer1->Interval(), c.interval);
    EXPECT_EQ(form.Timer1->Enabled(), c.countdownFrom != kTimerOff);
    EXPECT_EQ(form.Timer1->due(), c.countdownFrom == kTimerOff ? -1.0 : at[std::size_t(c.countdownFrom)] + c.interval);
}

INSTANTIATE_TEST_SUITE_P(Table, Commands, ::testing::ValuesIn(kCommandCases),
                         [](const auto &info) { return caseName(info.param.name); });

} // namespace
