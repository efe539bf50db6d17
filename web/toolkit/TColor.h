// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// Colours packed 0x00BBGGRR as on the desktop; the page's style sheet paints the system's
// colours (clBtnFace, clWindowText), which the page never reads back.
using TColor = std::uint32_t;

inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clBtnFace = 0xFF000001;
inline constexpr TColor clWindowText = 0xFF000000;

enum TCursor { crDefault, crArrow, crHandPoint };
