// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

// The page's window rules, natively: the same WebForm1 that the page runs as WebAssembly.

#include "WebForm1.h"
#include "case_names.h"
#include "program_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// One event the page delivers, at a time on the page's clock.
struct Event {
    enum Kind { Activate, Generate, Next, Automatically, Stop, WakeUp, Slider, Mode } kind;
    double at = 0;
    int value = 0; // the slider's position or the mode's index
};

struct HandlerCase {
    const char *description;
    std::vector<Event> events;
    const char *engineCalls; // G a generation, C SweepColumns, R SweepRows, in order
    bool timerOn;
    int interval;
    double due; // -1 when off
};

using E = Event;

// The command x state table of the run, with the timer's countdown after each sequence.
const HandlerCase kHandlerCases[] = {
    {"first activation generates with the timer off", {{E::Activate}}, "G", false, 100, -1},
    {"activation generates only once", {{E::Activate}, {E::Activate, 5}}, "G", false, 100, -1},
    {"Generate while stopped draws and leaves the timer off", {{E::Generate}}, "G", false, 100, -1},
    {"Stop while stopped changes nothing", {{E::Stop}}, "", false, 100, -1},
    {"Next sweeps by columns even in Random mode", {{E::Activate}, {E::Next, 10}}, "GC", false, 100, -1},
    {"Automatically in Hopefield sweeps by rows and runs at 20 ms a position",
     {{E::Mode, 0, 0}, {E::Automatically, 0}},
     "R",
     true,
     200,
     200},
    {"Automatically in Random redraws", {{E::Automatically, 0}}, "G", true, 200, 200},
    {"slider at 1 gives a step every 20 ms", {{E::Slider, 0, 1}, {E::Automatically, 0}}, "G", true, 20, 20},
    {"a tick runs AutoStep and counts the same interval again",
     {{E::Mode, 0, 0}, {E::Automatically, 0}, {E::WakeUp, 203}},
     "RR",
     true,
     200,
     400},
    {"a second click while running steps once and keeps the countdown",
     {{E::Automatically, 0}, {E::Automatically, 50}},
     "GG",
     true,
     200,
     200},
    {"a second click after the slider moved restarts the countdown",
     {{E::Automatically, 0}, {E::Slider, 10, 5}, {E::Automatically, 50}},
     "GG",
     true,
     100,
     150},
    {"a tick reads the slider afresh",
     {{E::Automatically, 0}, {E::Slider, 10, 1}, {E::WakeUp, 200}},
     "GG",
     true,
     20,
     220},
    {"a wake-up before the due time ticks nothing", {{E::Automatically, 0}, {E::WakeUp, 199}}, "G", true, 200, 200},
    {"a late wake-up ticks once and keeps the latest passed expiry pending",
     {{E::Automatically, 0}, {E::WakeUp, 750}},
     "GG",
     true,
     200,
     600},
    {"the pending tick comes at once and the expiries before it are lost",
     {{E::Automatically, 0}, {E::WakeUp, 750}, {E::WakeUp, 751}},
     "GGG",
     true,
     200,
     800},
    {"a wake-up late by less than an interval keeps nothing pending",
     {{E::Automatically, 0}, {E::WakeUp, 390}},
     "GG",
     true,
     200,
     400},
    {"switching to Hopefield during a run sweeps the last random network",
     {{E::Activate}, {E::Automatically, 0}, {E::Mode, 10, 0}, {E::WakeUp, 200}},
     "GGR",
     true,
     200,
     400},
    {"Stop ends the run and keeps the network",
     {{E::Automatically, 0}, {E::Stop, 10}, {E::WakeUp, 200}},
     "G",
     false,
     200,
     -1},
    {"Next stops the run", {{E::Automatically, 0}, {E::Next, 10}, {E::WakeUp, 200}}, "GC", false, 200, -1},
    {"Generate stops the run", {{E::Automatically, 0}, {E::Generate, 10}, {E::WakeUp, 200}}, "GG", false, 200, -1},
    {"a restart after Stop counts from the click",
     {{E::Automatically, 0}, {E::Stop, 10}, {E::Automatically, 70}},
     "GG",
     true,
     200,
     270},
    {"activation during a run stops it", {{E::Automatically, 0}, {E::Activate, 10}}, "GG", false, 200, -1},
};

class FormHandlers : public ProgramStateTest, public ::testing::WithParamInterface<HandlerCase> { };

TEST_P(FormHandlers, CallTheEngineAndSetTheTimer)
{
    const HandlerCase &c = GetParam();
    auto expected = std::make_unique<TNetworkState>(NetworkState);
    WebForm1 form;
    for (const Event &e : c.events) {
        switch (e.kind) {
        case E::Activate: form.Activate(e.at); break;
        case E::Generate: form.Click(WebForm1::Command::Generate, e.at); break;
        case E::Next: form.Click(WebForm1::Command::Next, e.at); break;
        case E::Automatically: form.Click(WebForm1::Command::Automatically, e.at); break;
        case E::Stop: form.Click(WebForm1::Command::Stop, e.at); break;
        case E::WakeUp: form.TimerWakeUp(e.at); break;
        case E::Slider: form.TrackBar1.SetPosition(e.value); break;
        case E::Mode: form.SetItemIndex(e.value); break;
        }
    }

    // The same engine calls, made directly on a copy of the starting network; each
    // generation reads the clock once, and the test's clock moves on a millisecond a reading.
    std::uint32_t clock = kClockStart;
    for (const char *call = c.engineCalls; *call != '\0'; ++call) {
        if (*call == 'G') {
            RandomSource source;
            const std::uint32_t reading = clock++;
            source.setClock([reading] { return reading; });
            GenerateNetwork(*expected, source);
        } else if (*call == 'C') {
            SweepColumns(*expected);
        } else {
            SweepRows(*expected);
        }
    }
    EXPECT_EQ(std::memcmp(expected->States, NetworkState.States, sizeof NetworkState.States), 0);
    EXPECT_EQ(std::memcmp(expected->Weights, NetworkState.Weights, sizeof NetworkState.Weights), 0);
    EXPECT_EQ(form.Timer1.Enabled(), c.timerOn);
    EXPECT_EQ(form.Timer1.Interval(), c.interval);
    EXPECT_EQ(form.Timer1.Due(), c.due);

    // Every path that changed the network refreshed all lamps from it; before any, they are white.
    const bool refreshed = std::strlen(c.engineCalls) > 0;
    for (int k = 0; k < NeuronCount; ++k) {
        const std::uint32_t lamp = refreshed ? (NetworkState.States[k] == 1 ? clLime : clRed) : kLampWhite;
        ASSERT_EQ(form.LampColours[k], lamp) << "Shape" << k + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, FormHandlers, ::testing::ValuesIn(kHandlerCases),
                         [](const auto &info) { return caseName(info.param.description); });

TEST(FormLamps, ZeroStateShowsRedAndOneShowsGreen)
{
    EXPECT_EQ(LampColour(1), clLime);
    EXPECT_EQ(LampColour(-1), clRed);
    EXPECT_EQ(LampColour(0), clRed);
}

struct SliderCase {
    const char *description;
    int from;
    WebTrackBar::Key key;
    int to;
};

const SliderCase kSliderCases[] = {
    {"arrow up does not move the thumb", 5, WebTrackBar::Key::LineUp, 5},
    {"arrow down does not move the thumb", 5, WebTrackBar::Key::LineDown, 5},
    {"Page Up moves two towards the top", 10, WebTrackBar::Key::PageUp, 8},
    {"Page Down moves two towards the bottom", 5, WebTrackBar::Key::PageDown, 7},
    {"Page Up stops at 1", 2, WebTrackBar::Key::PageUp, 1},
    {"Page Down stops at 10", 10, WebTrackBar::Key::PageDown, 10},
    {"Home jumps to 1", 7, WebTrackBar::Key::Home, 1},
    {"End jumps to 10", 3, WebTrackBar::Key::End, 10},
};

class FormSlider : public ::testing::TestWithParam<SliderCase> { };

TEST_P(FormSlider, KeyMovesTheThumb)
{
    const SliderCase &c = GetParam();
    WebTrackBar bar;
    bar.SetPosition(c.from);
    EXPECT_EQ(bar.PositionAfter(c.key), c.to);
}

INSTANTIATE_TEST_SUITE_P(Keys, FormSlider, ::testing::ValuesIn(kSliderCases),
                         [](const auto &info) { return caseName(info.param.description); });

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
