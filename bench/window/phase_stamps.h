// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
//
// Time stamps of a start-up's phases, shared by startup_trace (the program) and the phase build
// of minimal_reference (the yardstick), so that both count alike: wall time from the launch
// (first_frame_probe passes its launch time, CLOCK_MONOTONIC in ms, in
// FIRST_FRAME_PROBE_LAUNCH_MS; without it, from the first stamp) and the process's CPU time.
// The window system's side is read from the outside by an application-wide event filter: the
// first expose, the activation, the first paint, and the first return to the event loop after
// that paint, when the frame has been handed to the X server.
#pragma once

#include "process_cpu.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace phases {

inline double monotonicMs()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

inline double startMs()
{
    static const double start = [] {
        const char *launched = std::getenv("FIRST_FRAME_PROBE_LAUNCH_MS");
        return launched ? std::atof(launched) : monotonicMs();
    }();
    return start;
}

struct Stamp {
    std::string phase;
    double wallMs = monotonicMs() - startMs();
    double cpuMs = bench::processCpuMs();
};

inline std::vector<Stamp> &stamps()
{
    static std::vector<Stamp> all;
    return all;
}

inline void stamp(const std::string &phase)
{
    stamps().push_back({phase});
}

/// One line per phase, "phase WALL_MS CPU_MS NAME", in the order taken.
inline void print()
{
    for (const Stamp &s : stamps())
        std::printf("phase %.2f %.2f %s\n", s.wallMs, s.cpuMs, s.phase.c_str());
    std::fflush(stdout);
}

/// Stamps the window system's phases of the window `window` (set once it exists).
class WindowWatch : public QObject {
public:
    QObject *window = nullptr;
    bool quitAfterFrame = false; // for profilers: end once the first frame is out

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Expose: once("expose"); break;
        case QEvent::WindowActivate:
            if (watched == window)
                once("activated");
            break;
        case QEvent::Paint:
            if (watched == window && once("paint")) {
                // The window paints during this event and the frame is flushed before the
                // event loop runs its next timer.
                QTimer::singleShot(0, this, [this] {
                    stamp("frame handed to the X server");
                    if (quitAfterFrame)
                        QCoreApplication::quit();
                });
            }
            break;
        default: break;
        }
        return false;
    }

private:
    bool once(const char *phase)
    {
        if (!seen_.insert(phase).second)
            return false;
        stamp(phase);
        return true;
    }

    std::set<std::string> seen_;
};

} // namespace phases
