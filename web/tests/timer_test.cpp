// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

// TForm1's run timer on the page's toolkit, woken by the page's script, which may wake it early
// or, when the page was busy, late. A run in the mode "Random" at 200 ms is started at 0 and
// woken at the given times.

#include "TImage.h"
#include "TTimer.h"
#include "Unit1.h"
#include "case_names.h"
#include "program_state.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

struct WakeUpCase {
    const char *name;
    std::vector<double> wakeUps;
    int ticks;
    double due;
};

void PrintTo(const WakeUpCase &c, std::ostream *os)
{
    *os << c.name;
}

const WakeUpCase kWakeUpCases[] = {
    {"a wake-up before the due time ticks nothing", {199}, 0, 200},
    {"a late wake-up ticks once and keeps the latest passed expiry pending", {750}, 1, 600},
    {"the pending tick comes at once and the expiries before it are lost", {750, 751}, 2, 800},
    {"a wake-up late by less than an interval keeps nothing pending", {390}, 1, 400},
};

class TimerWakeUps : public ProgramStateTest, public ::testing::WithParamInterface<WakeUpCase> { };

TEST_P(TimerWakeUps, TickOnlyWhenDueAndNeverPileUp)
{
    const WakeUpCase &c = GetParam();
    TForm1 form;
    form.Click(form.Image4, 1, 0);
    ASSERT_EQ(clockReads, 1);
    for (double now : c.wakeUps)
        form.WakeUp(now);
    EXPECT_EQ(clockReads, 1 + c.ticks) << "a tick in Random mode generates once";
    EXPECT_TRUE(form.Timer1->Enabled());
    EXPECT_EQ(form.Timer1->Interval(), 200);
    EXPECT_EQ(form.Timer1->due(), c.due);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimerWakeUps, ::testing::ValuesIn(kWakeUpCases),
                         [](const auto &info) { return caseName(info.param.name); });

} // namespace
