// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include "TTypes.h"

// A font as the window's description gives it: a family and a height, negative for a pixel
// height. The page's style sheet names the faces that stand in for it.
struct TFont {
    TString Family;
    int Height = 0;
    bool Bold = false;
};

inline TFont makeFont(const TString &family, int height, bool bold = false)
{
    return {family, height, bold};
}
