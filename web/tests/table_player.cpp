// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

// Plays the tables of command_cases.h on TForm1 built with the page's toolkit, compiled to
// WebAssembly as the page is, in chromium (the page tests' group "table"): one TAP line a case.
// Each case starts from the network and clock that program_state.h gives the native tests.

#include "TShape.h"
#include "TTrackBar.h"
#include "page_events.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace commandcases;

// Runs every command case and slider key case in turn and prints a numbered result line for each.
// play() and press() return a description of the first fault they meet, or an empty string for a
// pass, and main() turns that into "ok" or "not ok" and into the exit status. NetworkState and
// Random are globals shared by the cases, so play() sets both anew before it builds its form.
constexpr std::uint64_t kNetworkSeed = 20261215;
constexpr std::uint32_t kClockStart = 45'000'000;

// Plays a case; returns what went wrong, or nothing.
std::string play(const CommandCase &c)
{
    RandomSource seeded(kNetworkSeed);
    DrawNetwork(NetworkState, seeded);
    // Successive readings give 45000000, 45000001 and so on, so the replay can work out each
    // generation's reading from kClockStart alone.
    std::uint32_t clock = kClockStart;
    int clockReads = 0;
    Random.setClock([&] {
        ++clockReads;
        return clock++;
    });
    // Copied before the form exists and any event is delivered, as the events change NetworkState
    // in place.
    const auto start = std::make_unique<TNetworkState>(NetworkState);
    TForm1 form;
    double now = 0;
    std::vector<double> at;
    for (const RunEvent &e : c.events) {
        // The time must be worked out before the event is delivered, since a tick moves the
        // timer's due time on.
        now = pageevents::clockAt(form, e, now);
        at.push_back(now);
        pageevents::deliver(form, e, now);
    }
    const std::string_view calls = c.engineCalls;
    const auto expected = replayEngineCalls(*start, calls, kClockStart);
    if (std::memcmp(expected->States, NetworkState.States, sizeof NetworkState.States) != 0 ||
        std::memcmp(expected->Weights, NetworkState.Weights, sizeof NetworkState.Weights) != 0)
        return "the network is not what " + std::string(calls) + " makes";
    // Each 'G' in the expected calls stands for one generation, which reads the clock once.
    if (clockReads != std::count(calls.begin(), calls.end(), 'G'))
        return "the clock was read " + std::to_string(clockReads) + " times";
    for (int k = 0; k < NeuronCount; ++k) {
        if (form.Shapes[k]->BrushColor() != (calls.empty() ? clWhite : LampColour(NetworkState.States[k])))
            return "Shape" + std::to_string(k + 1) + " does not show its neuron";
    }
    if (form.Timer1->Interval() != c.interval)
        return "the interval is " + std::to_string(form.Timer1->Interval());
    if (form.Timer1->Enabled() != (c.countdownFrom != kTimerOff))
        return form.Timer1->Enabled() ? "the timer is on" : "the timer is off";
    // `countdownFrom` is an index into the events: a countdown begun by event 0 at time 0 with an
    // interval of 200 must be due at 200.
    if (c.countdownFrom != kTimerOff && form.Timer1->due() != at[std::size_t(c.countdownFrom)] + c.interval)
        return "the countdown did not start at event " + std::to_string(c.countdownFrom);
    return {};
}

std::string press(const SliderKeyCase &c)
{
    // Indexed by the value of SliderKeyCase::Key, so the entries must keep the order of that enum;
    // the arrows share the two line keys.
    static constexpr TTrackBar::Key kKeys[] = {
        TTrackBar::Key::LineUp, TTrackBar::Key::LineDown, TTrackBar::Key::LineUp, TTrackBar::Key::LineDown,
        TTrackBar::Key::PageUp, TTrackBar::Key::PageDown, TTrackBar::Key::Home,   TTrackBar::Key::End};
    TForm1 form;
    form.TrackBar1->SetPosition(c.from);
    form.TrackBar1->KeyDown(kKeys[c.key]);
    if (form.TrackBar1->Position() != c.to)
        return "the thumb is at " + std::to_string(form.TrackBar1->Position());
    return {};
}

} // namespace

int main()
{
    int count = 0;
    int failures = 0;
    // Counts the case before printing, so the numbers start at 1 and the final count is also the
    // last number.
    const auto report = [&](const char *name, const std::string &fault) {
        ++count;
        failures += fault.empty() ? 0 : 1;
        std::printf("%s %d - %s%s%s\n", fault.empty() ? "ok" : "not ok", count, name, fault.empty() ? "" : ": ",
                    fault.c_str());
    };
    for (const CommandCase &c : kCommandCases)
        report(c.name, play(c));
    for (const SliderKeyCase &c : kSliderKeyCases)
        report(c.name, press(c));
    // The TAP plan may come last, and here it must, as the count is known only once all cases have
    // run.
    std::printf("1..%d\n", count);
    return failures == 0 ? 0 : 1;
}
