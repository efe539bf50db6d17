// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include "WebTimer.h"
#include "WebTrackBar.h"
#include "network.h"

#include <cstdint>

/// Fill colour of a lamp, packed 0x00BBGGRR as on the desktop: clLime for a state of 1, clRed
/// for anything else; kLampWhite before the first refresh.
inline constexpr std::uint32_t clLime = 0x00FF00;
inline constexpr std::uint32_t clRed = 0x0000FF;
inline constexpr std::uint32_t kLampWhite = 0xFFFFFF;
std::uint32_t LampColour(std::int32_t state);

// The window of the web page, without its markup: the four handlers, AutoStep, Timer1, the
// slider's position and the mode group's index, and the lamps' fill colours. The page's script
// delivers clicks, keys and timer wake-ups, passing its clock along, and shows what it reads
// back; it holds none of the program's rules itself.
class WebForm1 {
public:
    enum class Command { Generate, Next, Automatically, Stop };

    WebForm1();

    WebTrackBar TrackBar1;
    WebTimer Timer1 {100};
    std::uint32_t LampColours[NeuronCount]; // Shape1 .. Shape100

    int ItemIndex() const { return itemIndex_; } // RadioGroup1: 0 "Hopefield", 1 "Random"
    void SetItemIndex(int index);

    /// The page was first activated (loaded with the focus, or focused later): Generate, once
    /// in the page's life.
    void Activate(double now);
    bool Activated() const { return activated_; }

    /// A click on a picture button, or a key that presses it.
    void Click(Command command, double now);

    /// The page's timer wake-up: a tick when one is due. True when it ticked.
    bool TimerWakeUp(double now);

    void Button1Click(); // Generate
    void Button2Click(); // Next
    void Button3Click(); // Automatically
    void Button4Click(); // Stop
    void AutoStep();
    void RefreshLamps();

private:
    double now_ = 0.0; // the page's clock at the event being handled
    int itemIndex_ = 1;
    bool activated_ = false;
};
