// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// The colours and cursors every toolkit of the window has, the desktop's (ui/toolkit/TColor.h)
// and the web page's (web/toolkit/TColor.h), which add the system's colours their own way; this
// folder is on both toolkits' include paths. Colours are
// packed 0x00BBGGRR; values with the top byte 0xFF name a colour of the system's instead.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clGray = 0x808080;

enum TCursor { crDefault, crArrow, crHandPoint };
