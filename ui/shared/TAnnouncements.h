// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

// Words that assistive technology hears alike from every toolkit of the window, the desktop's
// status line and the page's live region, each of which adds what it says of the lamps.

/// Said first when a command (Stop, or another that switches the run's timer off) ends a run.
inline constexpr const char kRunStoppedText[] = "Run stopped.";
