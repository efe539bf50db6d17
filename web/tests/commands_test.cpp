// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

// The run's rules (command_cases.h) played on TForm1 built with the page's toolkit, natively:
// the same TForm1 and toolkit the page runs as WebAssembly.

#include "TShape.h"
#include "case_names.h"
#include "command_checks.h"
#include "page_events.h"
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
        ASSERT_TRUE(e.kind != RunEvent::Tick || due < 0 || due >= now) << "the case waits past the due time";
        now = pageevents::clockAt(form, e, now);
        at.push_back(now);
        pageevents::deliver(form, e, now);
        if (e.kind == RunEvent::Tick && due >= 0) {
            EXPECT_GT(form.Timer1->due(), due) << "the wake-up did not tick";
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
