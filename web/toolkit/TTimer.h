// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include "TClosure.h"
#include "TForm.h"

#include <algorithm>
#include <cmath>

// A repeating timer on the page's clock. The page keeps one wake-up pending at the form's due
// time; everything a timer decides is here.
//
// The switch and the interval behave as settings, not commands: switching it on while it runs,
// or setting the interval it already has, leaves the running countdown alone; a new interval
// starts a new countdown. Ticks never pile up: a wake-up that comes so late that further
// expiries have passed ticks once, keeps the latest of them pending, due at once, and loses
// the ones before it; the countdown goes on in step with the interval rather than with a late
// wake-up.
class TTimer : public TComponent {
public:
    TTimer(TForm *owner, TString name, int interval = 1000)
        : TComponent(owner, std::move(name)), interval_(interval) { }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled)
    {
        if (enabled == enabled_)
            return;
        enabled_ = enabled;
        if (enabled)
            due_ = form()->Now() + interval_;
    }
    int Interval() const { return interval_; }
    void SetInterval(int interval)
    {
        if (interval == interval_)
            return;
        interval_ = interval;
        if (enabled_)
            due_ = form()->Now() + interval_;
    }

    /// Milliseconds from the form's clock to the next tick, or -1 when the timer is off.
    int RemainingTime() const { return enabled_ ? int(std::ceil(std::max(0.0, due_ - form()->Now()))) : -1; }

    TClosure<void()> OnTimer;

    const TTimer *asTimer() const override { return this; }
    double due() const override { return enabled_ ? due_ : -1.0; }
    bool wakeUp(double now) override
    {
        if (!enabled_ || now < due_)
            return false;
        due_ += interval_;
        while (due_ + interval_ <= now)
            due_ += interval_;
        if (OnTimer)
            OnTimer();
        return true;
    }

private:
    bool enabled_ = false;
    int interval_;
    double due_ = 0.0;
};
