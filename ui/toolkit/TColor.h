// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QPalette>

#include <cstdint>

// Colours are packed 0x00BBGGRR; values with the top byte 0xFF name a colour of the system's
// palette instead.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clBtnFace = 0xFF000000 | QPalette::Button;
inline constexpr TColor clWindowText = 0xFF000000 | QPalette::WindowText;

inline QColor toQColor(TColor c, const QPalette &palette = QPalette())
{
    if ((c & 0xFF000000) == 0xFF000000)
        return palette.color(static_cast<QPalette::ColorRole>(c & 0xFF));
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

enum TCursor { crDefault, crArrow, crHandPoint };
