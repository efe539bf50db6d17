// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// How the events of command_cases.h reach TForm1 on the page's toolkit, as the page's script
// delivers them: natively (commands_test.cpp) and as WebAssembly (table_player.cpp).
#pragma once

#include "TImage.h"
#include "TRadioGroup.h"
#include "TTimer.h"
#include "TTrackBar.h"
#include "Unit1.h"
#include "command_cases.h"

namespace pageevents {

/// The page's clock at event `e`, the one before having come at `before`: a Tick comes when the
/// run timer is due or, with the timer off, when its interval would have run out; any other
/// event its wait after the one before.
inline double clockAt(const TForm1 &form, const commandcases::RunEvent &e, double before)
{
    if (e.kind != commandcases::RunEvent::Tick)
        return before + e.waitMs;
    const double due = form.Timer1->due();
    return due < 0 ? before + form.Timer1->Interval() : due;
}

inline void deliver(TForm1 &form, const commandcases::RunEvent &e, double now)
{
    using commandcases::RunEvent;
    switch (e.kind) {
    case RunEvent::Activate: form.Activate(now); break;
    case RunEvent::Generate: form.Click(form.Image2, 1, now); break;
    case RunEvent::Next: form.Click(form.Image3, 1, now); break;
    case RunEvent::Automatically: form.Click(form.Image4, 1, now); break;
    case RunEvent::Stop: form.Click(form.Image5, 1, now); break;
    case RunEvent::Tick: form.WakeUp(now); break;
    case RunEvent::Slider: form.TrackBar1->SetPosition(e.value); break;
    case RunEvent::Mode: form.RadioGroup1->SetItemIndex(e.value); break;
    }
}

} // namespace pageevents
