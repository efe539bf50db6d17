// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
// Figures shared by the run harness and the reference program: process CPU time, the X
// server's CPU time, frames sent to the screen and the line of results both print.
#pragma once

#include "process_cpu.h"

#include <QEvent>
#include <QObject>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace runbench {

/// Counts the frames a window sends to the screen: one update request per repaint.
class FrameCounter : public QObject {
public:
    long frames = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            ++frames;
        return QObject::eventFilter(watched, event);
    }
};

/// Process id of the X server named by BENCH_XSERVER_PID, or 0 when it is not set.
inline long xServerPid()
{
    const char *pid = std::getenv("BENCH_XSERVER_PID");
    return pid ? std::strtol(pid, nullptr, 10) : 0;
}

/// utime + stime of a process from /proc/<pid>/stat, in milliseconds; negative if unreadable.
inline double otherProcessCpuMs(long pid)
{
    if (pid <= 0)
        return -1;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat))
        return -1;
    // The command name may hold spaces; the fields are counted from the closing parenthesis.
    const auto close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int n = 3; fields >> field; ++n) { // field 3 is the state
        if (n == 14)
            utime = std::stoull(field);
        else if (n == 15) {
            stime = std::stoull(field);
            break;
        }
    }
    return (utime + stime) * 1000.0 / sysconf(_SC_CLK_TCK);
}

/// Process and X server CPU time and wall time at one moment.
struct Sample {
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    double cpuMs = bench::processCpuMs();
    double xCpuMs = otherProcessCpuMs(xServerPid());
};

/// Records when each tick came, to tell how regular the ticks were.
class TickGaps {
public:
    explicit TickGaps(std::chrono::steady_clock::time_point start) : last_(start) { }

    void tick()
    {
        const auto now = std::chrono::steady_clock::now();
        const double gap = std::chrono::duration<double, std::milli>(now - last_).count();
        last_ = now;
        maxMs_ = std::max(maxMs_, gap);
        if (gap > 30.0) // half as long again as the 20 ms interval
            ++late_;
    }
    double maxMs() const { return maxMs_; }
    long late() const { return late_; }

private:
    std::chrono::steady_clock::time_point last_;
    double maxMs_ = 0;
    long late_ = 0;
};

/// Prints the figures of a run as one line of key=value pairs, easy for the script to pick up.
inline void printFigures(const char *run, const Sample &start, const Sample &end, long ticks, long frames,
                         const TickGaps &gaps)
{
    const double seconds = std::chrono::duration<double>(end.wall - start.wall).count();
    const double perTick = ticks > 0 ? 1.0 / ticks : 0.0;
    std::printf("run=%s seconds=%.3f ticks=%ld frames=%ld ticks_per_s=%.2f frames_per_s=%.2f cpu_ms_per_tick=%.4f", run,
                seconds, ticks, frames, ticks / seconds, frames / seconds, (end.cpuMs - start.cpuMs) * perTick);
    std::printf(" max_gap_ms=%.1f late_ticks=%ld", gaps.maxMs(), gaps.late());
    if (start.xCpuMs >= 0 && end.xCpuMs >= 0)
        std::printf(" x_cpu_ms_per_tick=%.4f", (end.xCpuMs - start.xCpuMs) * perTick);
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace runbench
