// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include "TColors.h"

#include <QColor>
#include <QPalette>

// The system's colours are the roles of Qt's palette.
inline constexpr TColor clBtnFace = 0xFF000000 | QPalette::Button;
inline constexpr TColor clWindowText = 0xFF000000 | QPalette::WindowText;

inline QColor toQColor(TColor c, const QPalette &palette = QPalette())
{
    if ((c & 0xFF000000) == 0xFF000000)
        return palette.color(static_cast<QPalette::ColorRole>(c & 0xFF));
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
