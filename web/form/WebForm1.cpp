// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "WebForm1.h"

#include <algorithm>

// Drives the lamps from clock values passed in by the caller. Activate, Click and TimerWakeUp
// store the time in now_, then run a button handler, which reads it for its timer calls. Handlers
// that change the network finish by recolouring LampColours from its states.
std::uint32_t LampColour(std::int32_t state)
{
    return state == 1 ? clLime : clRed;
}

WebForm1::WebForm1()
{
    TrackBar1.SetPosition(10);
    std::fill(std::begin(LampColours), std::end(LampColours), kLampWhite);
}

void WebForm1::SetItemIndex(int index)
{
    // Any other index is ignored and the earlier choice stays.
    if (index == 0 || index == 1)
        itemIndex_ = index;
}

void WebForm1::Activate(double now)
{
    // Later calls return before touching now_, the timer or the network.
    if (activated_)
        return;
    activated_ = true;
    now_ = now;
    Button1Click();
}

void WebForm1::Click(Command command, double now)
{
    now_ = now;
    switch (command) {
    case Command::Generate: Button1Click(); break;
    case Command::Next: Button2Click(); break;
    case Command::Automatically: Button3Click(); break;
    case Command::Stop: Button4Click(); break;
    }
}

bool WebForm1::TimerWakeUp(double now)
{
    now_ = now;
    if (!Timer1.Expire(now))
        return false;
    // A tick takes the Automatically button's path, so each step rereads the slider and the
    // selected mode.
    Button3Click();
    return true;
}

void WebForm1::Button1Click()
{
    Timer1.SetEnabled(false, now_);
    GenerateNetwork();
    RefreshLamps();
}

void WebForm1::Button2Click()
{
    Timer1.SetEnabled(false, now_);
    SweepColumns();
    RefreshLamps();
}

void WebForm1::Button3Click()
{
    AutoStep();
}

void WebForm1::Button4Click()
{
    Timer1.SetEnabled(false, now_);
}

void WebForm1::AutoStep()
{
    Timer1.SetEnabled(true, now_);
    // The constructor's position of 10 gives an interval of 200.
    Timer1.SetInterval(20 * TrackBar1.Position(), now_);
    if (ItemIndex() == 0) {
        SweepRows();
        RefreshLamps();
    }
    if (ItemIndex() == 1) {
        GenerateNetwork();
        RefreshLamps();
    }
}

void WebForm1::RefreshLamps()
{
    for (int k = 1; k <= NeuronCount; ++k)
        LampColours[k - 1] = LampColour(NetworkState.States[k - 1]);
}
