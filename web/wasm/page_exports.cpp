// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

// What the page's script may call: the events it delivers and the state it shows. Every entry
// takes the page's clock (performance.now(), in milliseconds) where the timer may need it.

#include "WebForm1.h"
#include "network.h"

#include <emscripten/emscripten.h>

namespace {

WebForm1 Form1;

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void lumaspruce_activate(double now)
{
    Form1.Activate(now);
}

/// 0 Generate, 1 Next, 2 Automatically, 3 Stop; anything else does nothing.
EMSCRIPTEN_KEEPALIVE void lumaspruce_click(int command, double now)
{
    if (command >= 0 && command <= 3)
        Form1.Click(static_cast<WebForm1::Command>(command), now);
}

/// 1 when the wake-up delivered a tick.
EMSCRIPTEN_KEEPALIVE int lumaspruce_timer_wake_up(double now)
{
    return Form1.TimerWakeUp(now) ? 1 : 0;
}

/// When the page should next wake the timer, or -1 for never.
EMSCRIPTEN_KEEPALIVE double lumaspruce_timer_due()
{
    return Form1.Timer1.Due();
}

EMSCRIPTEN_KEEPALIVE int lumaspruce_timer_enabled()
{
    return Form1.Timer1.Enabled() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int lumaspruce_timer_interval()
{
    return Form1.Timer1.Interval();
}

EMSCRIPTEN_KEEPALIVE int lumaspruce_slider_position()
{
    return Form1.TrackBar1.Position();
}

/// The user moved the thumb (by pointer); returns the position kept.
EMSCRIPTEN_KEEPALIVE int lumaspruce_slider_set(int position)
{
    Form1.TrackBar1.SetPosition(position);
    return Form1.TrackBar1.Position();
}

/// Where a key moves the thumb: 0 line up, 1 line down, 2 page up, 3 page down, 4 home, 5 end.
/// The thumb moves there; returns the new position.
EMSCRIPTEN_KEEPALIVE int lumaspruce_slider_key(int key)
{
    if (key < 0 || key > 5)
        return Form1.TrackBar1.Position();
    Form1.TrackBar1.SetPosition(Form1.TrackBar1.PositionAfter(static_cast<WebTrackBar::Key>(key)));
    return Form1.TrackBar1.Position();
}

EMSCRIPTEN_KEEPALIVE int lumaspruce_item_index()
{
    return Form1.ItemIndex();
}

EMSCRIPTEN_KEEPALIVE void lumaspruce_set_item_index(int index)
{
    Form1.SetItemIndex(index);
}

/// The 100 lamps' fill colours, 0x00BBGGRR, Shape1 first.
EMSCRIPTEN_KEEPALIVE const std::uint32_t *lumaspruce_lamp_colours()
{
    return Form1.LampColours;
}

} // extern "C"
