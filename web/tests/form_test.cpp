// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

// The page's window rules, natively: the same WebForm1 that the page runs as WebAssembly.

#include "WebForm1.h"
#include "case_names.h"
#include "command_cases.h"
#include "program_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace commandcases;

// Tests of the page's form, from ProgramStateTest's known network and clock.
class FormTest : public ProgramStateTest {
protected:
    // The network is what `calls` make of the starting one, each generation reading the clock
    // once, and every lamp shows it; before any call the lamps are still white.
    void expectNetworkAndLamps(const WebForm1 &form, std::string_view calls)
    {
        const auto expected = replayEngineCalls(*start_, calls, kClockStart);
        EXPECT_EQ(std::memcmp(expected->States, NetworkState.States, sizeof NetworkState.States), 0);
        EXPECT_EQ(std::memcmp(expected->Weights, NetworkState.Weights, sizeof NetworkState.Weights), 0);
        EXPECT_EQ(clockReads, std::count(calls.begin(), calls.end(), 'G')) << "one clock reading a generation";
        for (int k = 0; k < NeuronCount; ++k) {
            const std::uint32_t lamp = calls.empty() ? kLampWhite : LampColour(NetworkState.States[k]);
            ASSERT_EQ(form.LampColours[k], lamp) << "Shape" << k + 1;
        }
    }

private:
    std::unique_ptr<TNetworkState> start_ = std::make_unique<TNetworkState>(NetworkState);
};

// The shared cases on the page's form. The page's clock moves on by each event's wait; a Tick is
// the page's wake-up at the time the timer asked for, or with the timer off, at the time its
// interval would have run out.
class FormHandlers : public FormTest, public ::testing::WithParamInterface<CommandCase> { };

TEST_P(FormHandlers, CallTheEngineAndSetTheTimer)
{
    const CommandCase &c = GetParam();
    WebForm1 form;
    double now = 0;
    std::vector<double> at; // the page's clock at each event
    for (const RunEvent &e : c.events) {
        const double due = form.Timer1.Due();
        if (e.kind == RunEvent::Tick) {
            ASSERT_TRUE(due < 0 || due >= now) << "the case waits past the due time";
            now = due < 0 ? now + form.Timer1.Interval() : due;
        } else {
            now += e.waitMs;
        }
        at.push_back(now);
        switch (e.kind) {
        case RunEvent::Activate: form.Activate(now); break;
        case RunEvent::Generate: form.Click(WebForm1::Command::Generate, now); break;
        case RunEvent::Next: form.Click(WebForm1::Command::Next, now); break;
        case RunEvent::Automatically: form.Click(WebForm1::Command::Automatically, now); break;
        case RunEvent::Stop: form.Click(WebForm1::Command::Stop, now); break;
        case RunEvent::Tick: EXPECT_EQ(form.TimerWakeUp(now), due >= 0); break;
        case RunEvent::Slider: form.TrackBar1.SetPosition(e.value); break;
        case RunEvent::Mode: form.SetItemIndex(e.value); break;
        }
    }
    expectNetworkAndLamps(form, c.engineCalls);
    EXPECT_EQ(form.Timer1.Interval(), c.interval);
    EXPECT_EQ(form.Timer1.Enabled(), c.countdownFrom != kTimerOff);
    EXPECT_EQ(form.Timer1.Due(), c.countdownFrom == kTimerOff ? -1.0 : at[std::size_t(c.countdownFrom)] + c.interval);
}

INSTANTIATE_TEST_SUITE_P(Commands, FormHandlers, ::testing::ValuesIn(kCommandCases),
                         [](const auto &info) { return caseName(info.param.name); });

// The page's timer is woken by the page's script, which may wake it early or, when the page was
// busy, late. A run in the mode "Random" at 200 ms is started at 0 and woken at the given times.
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

class FormTimer : public FormTest, public ::testing::WithParamInterface<WakeUpCase> { };

TEST_P(FormTimer, TicksOnlyWhenDueAndNeverPilesUp)
{
    const WakeUpCase &c = GetParam();
    WebForm1 form;
    form.Click(WebForm1::Command::Automatically, 0);
    int ticks = 0;
    for (double now : c.wakeUps)
        ticks += form.TimerWakeUp(now) ? 1 : 0;
    EXPECT_EQ(ticks, c.ticks);
    expectNetworkAndLamps(form, std::string(std::size_t(c.ticks) + 1, 'G'));
    EXPECT_TRUE(form.Timer1.Enabled());
    EXPECT_EQ(form.Timer1.Interval(), 200);
    EXPECT_EQ(form.Timer1.Due(), c.due);
}

INSTANTIATE_TEST_SUITE_P(WakeUps, FormTimer, ::testing::ValuesIn(kWakeUpCases),
                         [](const auto &info) { return caseName(info.param.name); });

TEST(FormLamps, ZeroStateShowsRedAndOneShowsGreen)
{
    EXPECT_EQ(LampColour(1), clLime);
    EXPECT_EQ(LampColour(-1), clRed);
    EXPECT_EQ(LampColour(0), clRed);
}

// The page's script asks for a key's move as the slider's own keys: the four arrows are lines
// (up and left towards the top), as page.js maps them.
WebTrackBar::Key webKey(SliderKeyCase::Key key)
{
    switch (key) {
    case SliderKeyCase::Up:
    case SliderKeyCase::Left: return WebTrackBar::Key::LineUp;
    case SliderKeyCase::Down:
    case SliderKeyCase::Right: return WebTrackBar::Key::LineDown;
    case SliderKeyCase::PageUp: return WebTrackBar::Key::PageUp;
    case SliderKeyCase::PageDown: return WebTrackBar::Key::PageDown;
    case SliderKeyCase::Home: return WebTrackBar::Key::Home;
    case SliderKeyCase::End: return WebTrackBar::Key::End;
    }
    return WebTrackBar::Key::LineUp;
}

class FormSlider : public ::testing::TestWithParam<SliderKeyCase> { };

TEST_P(FormSlider, KeyMovesTheThumb)
{
    const SliderKeyCase &c = GetParam();
    WebTrackBar bar;
    bar.SetPosition(c.from);
    EXPECT_EQ(bar.PositionAfter(webKey(c.key)), c.to);
}

INSTANTIATE_TEST_SUITE_P(Keys, FormSlider, ::testing::ValuesIn(kSliderKeyCases),
                         [](const auto &info) { return caseName(info.param.name); });

TEST(FormSlider, StartsAtTheBottomAndKeepsToItsRange)
{
    WebForm1 form;
    EXPECT_EQ(form.TrackBar1.Position(), 10);
    form.TrackBar1.SetPosition(0);
    EXPECT_EQ(form.TrackBar1.Position(), 1);
    form.TrackBar1.SetPosition(11);
    EXPECT_EQ(form.TrackBar1.Position(), 10);
}

TEST(FormModeGroup, StartsAtRandomAndIgnoresIndicesItDoesNotHave)
{
    WebForm1 form;
    EXPECT_EQ(form.ItemIndex(), 1);
    form.SetItemIndex(0);
    EXPECT_EQ(form.ItemIndex(), 0);
    form.SetItemIndex(2);
    EXPECT_EQ(form.ItemIndex(), 0);
}

} // namespace
