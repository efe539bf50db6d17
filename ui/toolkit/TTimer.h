// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// A repeating timer whose switch and interval behave as settings, not as commands: switching
// it on while it runs, or setting the interval it already has, leaves the running countdown
// alone; a new interval starts a new countdown. (QTimer restarts in both cases.) Ticks come
// through the event loop at the requested rate and never pile up.
class TTimer : public QObject {
    Q_OBJECT
public:
    TTimer(QObject *owner, const QString &name, int interval = 1000);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    int Interval() const { return interval_; }
    void SetInterval(int interval);

    /// Milliseconds to the next tick, or -1 when the timer is off.
    int RemainingTime() const { return timer_.remainingTime(); }

    std::function<void()> OnTimer;

private:
    QTimer timer_;
    bool enabled_ = false;
    int interval_;
};
