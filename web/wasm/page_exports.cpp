// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

// What the page's script may call: the events it delivers to the window (TForm1, built with the
// page's toolkit) and what the window then shows. Every event takes the page's clock
// (performance.now(), in milliseconds).

#include "TRadioGroup.h"
#include "TShape.h"
#include "TTrackBar.h"
#include "Unit1.h"

#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <string>

namespace {

TForm1 &form()
{
    static TForm1 form;
    return form;
}

std::array<std::uint32_t, NeuronCount> lampColours;
std::string lampText;

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void lumaspruce_activate(double now)
{
    form().Activate(now);
}

/// A click on the control at `index` in the window's list (the markup's data-control), the
/// `count`-th in a row as the browser counts them.
EMSCRIPTEN_KEEPALIVE void lumaspruce_click(int index, int count, double now)
{
    const auto &components = form().components();
    if (index < 0 || index >= int(components.size()))
        return;
    if (TGraphicControl *control = components[std::size_t(index)]->asGraphicControl())
        form().Click(control, count, now);
}

/// The page's wake-up, at the time lumaspruce_due named or later.
EMSCRIPTEN_KEEPALIVE void lumaspruce_wake_up(double now)
{
    form().WakeUp(now);
}

/// When the page should next wake the window, or -1 for never.
EMSCRIPTEN_KEEPALIVE double lumaspruce_due()
{
    return form().Due();
}

EMSCRIPTEN_KEEPALIVE int lumaspruce_slider_position()
{
    return form().TrackBar1->Position();
}

/// The user dragged the thumb there.
EMSCRIPTEN_KEEPALIVE void lumaspruce_slider_set(int position)
{
    form().TrackBar1->SetPosition(position);
}

/// A key on the slider: 0 line up, 1 line down, 2 page up, 3 page down, 4 home, 5 end.
EMSCRIPTEN_KEEPALIVE void lumaspruce_slider_key(int key)
{
    if (key >= 0 && key <= 5)
        form().TrackBar1->KeyDown(static_cast<TTrackBar::Key>(key));
}

/// A press of the main button `y` pixels below the slider's top: 1 when it paged, 0 when it
/// is on the thumb, which it drags.
EMSCRIPTEN_KEEPALIVE int lumaspruce_slider_press(double y)
{
    return form().TrackBar1->Press(y) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void lumaspruce_set_item_index(int index)
{
    form().RadioGroup1->SetItemIndex(index);
}

/// The 100 lamps' fill colours, 0x00BBGGRR, Shape1 first.
EMSCRIPTEN_KEEPALIVE const std::uint32_t *lumaspruce_lamp_colours()
{
    for (std::size_t k = 0; k < lampColours.size(); ++k)
        lampColours[k] = form().Shapes[k]->BrushColor();
    return lampColours.data();
}

/// What assistive technology hears of Shape<k + 1>, "Lamp 17: green", until the next call: the
/// text it was last told, which stays as it was during a run.
EMSCRIPTEN_KEEPALIVE const char *lumaspruce_lamp_text(int k)
{
    lampText = k >= 0 && k < NeuronCount ? form().Shapes[std::size_t(k)]->toldText() : std::string();
    return lampText.c_str();
}

/// How often a lamp's text has been told anew; the lamps' texts stay as they are until it grows.
EMSCRIPTEN_KEEPALIVE unsigned lumaspruce_names_told()
{
    return form().NamesTold();
}

/// What the page's live region says, and how often it has been set.
EMSCRIPTEN_KEEPALIVE const char *lumaspruce_announcement()
{
    return form().Announcement().c_str();
}

EMSCRIPTEN_KEEPALIVE unsigned lumaspruce_announcements()
{
    return form().Announcements();
}

} // extern "C"
