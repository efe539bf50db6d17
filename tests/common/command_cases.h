// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// The run's rules as one table of cases, played on TForm1 built with each toolkit: Qt's
// (tests/ui) and the page's (web/tests, and in chromium through web/tests/page_groups.mjs):
// what the window does for a sequence of commands, ticks of the run timer, slider moves and
// mode changes, and where the slider's keys move its thumb.
#pragma once

#include "network.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace commandcases {

inline constexpr int kHopefield = 0;
inline constexpr int kRandom = 1;

// One thing that happens to the window.
struct RunEvent {
    enum Kind {
        Activate, // the window becomes active
        Generate, // the picture buttons
        Next,
        Automatically,
        Stop,
        Tick,   // the run timer's countdown runs out, once
        Slider, // the slider is moved to `value`
        Mode,   // the mode group's item `value` is selected
    } kind;
    // Milliseconds after the event before. A Tick comes when the timer is due instead, and with
    // the timer off, when the interval would have run out.
    int waitMs = 0;
    int value = 0;
};

// A case's countdownFrom when the timer ends up off.
inline constexpr int kTimerOff = -1;

struct CommandCase {
    const char *name;
    std::vector<RunEvent> events;
    // The engine's operations the events run, in order: G a generation (which reads the clock
    // once), C SweepColumns, R SweepRows. The lamps show the network after any of them, and are
    // still white without.
    const char *engineCalls;
    int interval; // the run timer's, in milliseconds
    // Which event (counted from 0) started the countdown that runs at the end: a countdown
    // restarted later, or kept from earlier, is a fault. kTimerOff: the timer is off.
    int countdownFrom;
};

inline void PrintTo(const CommandCase &c, std::ostream *os)
{
    *os << c.name;
}

using E = RunEvent;

// The window starts in the mode "Random", the slider at 10 (200 ms a step), the timer off with
// an interval of 100 ms. A case's waits stay within the countdown before each Tick, so that the
// timer is never woken late; how the page meets a late wake-up is the page's own concern.
inline const CommandCase kCommandCases[] = {
    {"first activation generates with the timer off", {{E::Activate}}, "G", 100, kTimerOff},
    {"activation generates only once", {{E::Activate}, {E::Activate, 5}}, "G", 100, kTimerOff},
    {"activation during a run stops it", {{E::Automatically}, {E::Activate, 10}}, "GG", 200, kTimerOff},

    {"Generate while stopped draws and leaves the timer off", {{E::Generate}}, "G", 100, kTimerOff},
    {"Generate while running draws and stops the run",
     {{E::Mode, 0, kHopefield}, {E::Automatically}, {E::Generate, 10}, {E::Tick}},
     "RG",
     200,
     kTimerOff},

    {"Next while stopped sweeps by columns", {{E::Mode, 0, kHopefield}, {E::Next}}, "C", 100, kTimerOff},
    // A network swept by rows, as Automatically would, generally ends up otherwise.
    {"Next sweeps the first network by columns in Random mode too",
     {{E::Activate}, {E::Next, 10}},
     "GC",
     100,
     kTimerOff},
    {"Next while running in Hopefield mode sweeps by columns and stops the run",
     {{E::Mode, 0, kHopefield}, {E::Automatically}, {E::Next, 10}, {E::Tick}},
     "RC",
     200,
     kTimerOff},
    {"Next while running in Random mode sweeps by columns and stops the run",
     {{E::Automatically}, {E::Next, 10}, {E::Tick}},
     "GC",
     200,
     kTimerOff},

    {"Automatically in Hopefield mode sweeps by rows and runs at 20 ms a position",
     {{E::Mode, 0, kHopefield}, {E::Slider, 0, 4}, {E::Automatically}},
     "R",
     80,
     2},
    {"Automatically in Random mode redraws", {{E::Automatically}}, "G", 200, 0},
    {"slider at 1 gives a step every 20 ms", {{E::Slider, 0, 1}, {E::Automatically}}, "G", 20, 1},
    {"a second click while running steps once and keeps the countdown",
     {{E::Automatically}, {E::Automatically, 50}},
     "GG",
     200,
     0},
    {"a second click in Hopefield mode sweeps again and keeps the countdown",
     {{E::Mode, 0, kHopefield}, {E::Automatically}, {E::Automatically, 50}},
     "RR",
     200,
     1},
    // Long enough after the first click that the old countdown would have less left than the
    // new interval.
    {"a second click after the slider moved restarts the countdown",
     {{E::Automatically}, {E::Slider, 150, 9}, {E::Automatically}},
     "GG",
     180,
     2},
    {"a click in Random mode during a Hopefield run redraws",
     {{E::Mode, 0, kHopefield}, {E::Automatically}, {E::Mode, 10, kRandom}, {E::Automatically, 40}},
     "RG",
     200,
     1},

    {"a tick runs AutoStep and counts the same interval again",
     {{E::Mode, 0, kHopefield}, {E::Automatically}, {E::Tick}},
     "RR",
     200,
     2},
    {"ticks go on one an interval",
     {{E::Mode, 0, kHopefield}, {E::Slider, 0, 1}, {E::Automatically}, {E::Tick}, {E::Tick}},
     "RRR",
     20,
     4},
    {"a tick reads the slider afresh", {{E::Automatically}, {E::Slider, 10, 1}, {E::Tick}}, "GG", 20, 2},
    {"switching to Hopefield during a run makes the next tick sweep the last random network",
     {{E::Activate}, {E::Automatically}, {E::Mode, 10, kHopefield}, {E::Tick}},
     "GGR",
     200,
     3},
    {"switching to Random during a run makes the next tick redraw",
     {{E::Mode, 0, kHopefield}, {E::Automatically}, {E::Mode, 10, kRandom}, {E::Tick}},
     "RG",
     200,
     3},

    {"Stop while stopped changes nothing", {{E::Stop}}, "", 100, kTimerOff},
    {"Stop ends the run and keeps the network", {{E::Automatically}, {E::Stop, 10}, {E::Tick}}, "G", 200, kTimerOff},
    {"a restart after Stop counts from the click",
     {{E::Automatically}, {E::Stop, 10}, {E::Automatically, 60}},
     "GG",
     200,
     2},
};

// What `calls` make of `start` when the engine is called directly: each generation reseeds from
// a clock reading, the first `firstReading` and each after it a millisecond later, as
// ProgramStateTest's clock gives them.
inline std::unique_ptr<TNetworkState> replayEngineCalls(const TNetworkState &start, std::string_view calls,
                                                        std::uint32_t firstReading)
{
    auto network = std::make_unique<TNetworkState>(start);
    std::uint32_t clock = firstReading;
    for (const char call : calls) {
        if (call == 'G') {
            RandomSource source;
            const std::uint32_t reading = clock++;
            source.setClock([reading] { return reading; });
            GenerateNetwork(*network, source);
        } else if (call == 'C') {
            SweepColumns(*network);
        } else {
            SweepRows(*network);
        }
    }
    return network;
}

// The slider runs from 1 at the top to 10 at the bottom: the arrow keys leave it where it is,
// Page Up and Page Down move it by two, Home and End to the ends.
struct SliderKeyCase {
    const char *name;
    int from;
    enum Key { Up, Down, Left, Right, PageUp, PageDown, Home, End } key;
    int to;
};

inline void PrintTo(const SliderKeyCase &c, std::ostream *os)
{
    *os << c.name;
}

// The rules the two tables state, as a model of the window that a test can step through any
// sequence of events (tests/ui/random_input_test.cpp); run_model_test.cpp checks it against
// every case of both tables. It leaves out what the tables state of the countdown.
struct RunModel {
    bool running = false;
    int slider = 10;
    int mode = kRandom;
    int interval = 100;
    bool activated = false;
    std::string engineCalls; // as CommandCase::engineCalls

    void play(const RunEvent &e)
    {
        switch (e.kind) {
        case RunEvent::Activate:
            if (activated)
                return;
            activated = true;
            running = false;
            engineCalls += 'G';
            return;
        case RunEvent::Generate:
            running = false;
            engineCalls += 'G';
            return;
        case RunEvent::Next:
            running = false;
            engineCalls += 'C';
            return;
        case RunEvent::Tick:
            if (!running)
                return;
            [[fallthrough]];
        case RunEvent::Automatically:
            running = true;
            interval = 20 * slider;
            engineCalls += mode == kHopefield ? 'R' : 'G';
            return;
        case RunEvent::Stop: running = false; return;
        case RunEvent::Slider: slider = std::clamp(e.value, 1, 10); return;
        case RunEvent::Mode: mode = e.value; return;
        }
    }

    void press(SliderKeyCase::Key key)
    {
        switch (key) {
        case SliderKeyCase::Up:
        case SliderKeyCase::Down:
        case SliderKeyCase::Left:
        case SliderKeyCase::Right: return;
        case SliderKeyCase::PageUp: slider = std::max(1, slider - 2); return;
        case SliderKeyCase::PageDown: slider = std::min(10, slider + 2); return;
        case SliderKeyCase::Home: slider = 1; return;
        case SliderKeyCase::End: slider = 10; return;
        }
    }
};

inline const SliderKeyCase kSliderKeyCases[] = {
    {"arrow up does not move the thumb", 5, SliderKeyCase::Up, 5},
    {"arrow down does not move the thumb", 5, SliderKeyCase::Down, 5},
    {"arrow left does not move the thumb", 5, SliderKeyCase::Left, 5},
    {"arrow right does not move the thumb", 5, SliderKeyCase::Right, 5},
    {"arrow up at the bottom does not move the thumb", 10, SliderKeyCase::Up, 10},
    {"arrow down at the bottom does not move the thumb", 10, SliderKeyCase::Down, 10},
    {"Page Up moves two towards the top", 10, SliderKeyCase::PageUp, 8},
    {"Page Down moves two towards the bottom", 5, SliderKeyCase::PageDown, 7},
    {"Page Down from 8 reaches the bottom", 8, SliderKeyCase::PageDown, 10},
    {"Page Down from the top moves to 3", 1, SliderKeyCase::PageDown, 3},
    {"Page Up stops at 1", 2, SliderKeyCase::PageUp, 1},
    {"Page Up at the top stays there", 1, SliderKeyCase::PageUp, 1},
    {"Page Down stops at 10", 9, SliderKeyCase::PageDown, 10},
    {"Page Down at the bottom stays there", 10, SliderKeyCase::PageDown, 10},
    {"Home jumps to 1", 7, SliderKeyCase::Home, 1},
    {"End jumps to 10", 3, SliderKeyCase::End, 10},
};

} // namespace commandcases
