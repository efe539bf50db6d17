// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "TTimer.h"

TTimer::TTimer(QObject *owner, const QString &name, int interval) : QObject(owner), interval_(interval)
{
    setObjectName(name);
    // Coarse timers may fire up to 5 % late and round to whole milliseconds; a 20 ms run must
    // give 50 ticks a second.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (OnTimer)
            OnTimer();
    });
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (enabled)
        timer_.start(interval_);
    else
        timer_.stop();
}

void TTimer::SetInterval(int interval)
{
    if (interval == interval_)
        return;
    interval_ = interval;
    if (enabled_)
        timer_.start(interval_);
}
