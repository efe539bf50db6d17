// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

// Timer1 of the page. The page's script keeps one pending wake-up at Due() and calls Expire()
// when it comes; everything else a timer decides is here, so the page holds no timer rule.
// Times are the page's clock in milliseconds.
//
// The switch and the interval behave as settings, not commands: switching it on while it runs,
// or setting the interval it already has, leaves the running countdown alone; a new interval
// starts a new countdown. Expiries never pile up: at most one tick is pending while the page is
// busy, and the countdown goes on in step with the interval rather than with a late wake-up.
class WebTimer {
public:
    explicit WebTimer(int interval) : interval_(interval) { }

    bool Enabled() const { return enabled_; }
    int Interval() const { return interval_; }

    void SetEnabled(bool enabled, double now)
    {
        if (enabled == enabled_)
            return;
        enabled_ = enabled;
        if (enabled)
            due_ = now + interval_;
    }

    void SetInterval(int interval, double now)
    {
        if (interval == interval_)
            return;
        interval_ = interval;
        if (enabled_)
            due_ = now + interval_;
    }

    /// When the next tick falls due, or -1 when the timer is off.
    double Due() const { return enabled_ ? due_ : -1.0; }

    /// The page's wake-up came at `now`: true when a tick is due, which the caller then
    /// delivers. A wake-up before the due time (or for a timer since switched off) ticks
    /// nothing. When the wake-up came so late that further expiries have passed, the latest of
    /// them stays pending and falls due at once; the ones before it are lost.
    bool Expire(double now)
    {
        if (!enabled_ || now < due_)
            return false;
        due_ += interval_;
        while (due_ + interval_ <= now)
            due_ += interval_;
        return true;
    }

private:
    bool enabled_ = false;
    int interval_;
    double due_ = 0.0;
};
