// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
// The process's CPU time, as the run and start-up benchmarks both read it.
#pragma once

#include <sys/resource.h>

namespace bench {

/// User plus system CPU time of this process (all its threads), in milliseconds.
inline double processCpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

} // namespace bench
