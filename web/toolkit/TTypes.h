// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

// The toolkit's words for a text, a point, a box and a key, as the desktop toolkit has them
// (ui/toolkit/TTypes.h), here in the C++ library's terms.
using TString = std::string;

struct TPoint {
    TPoint(int x, int y) : X(x), Y(y) { }
    int X;
    int Y;
};

/// Left, top, width and height.
struct TRect {
    TRect(int left, int top, int width, int height) : Left(left), Top(top), Width(width), Height(height) { }
    int Left;
    int Top;
    int Width;
    int Height;
};

/// A key by its text ("Alt+G"); the page's buttons are real buttons and take no shortcut.
struct TShortCut {
    TString Text;
};

inline TString IntToStr(int value)
{
    char digits[12];
    char *first = digits + sizeof digits;
    unsigned magnitude = value < 0 ? 0U - unsigned(value) : unsigned(value);
    do {
        *--first = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--first = '-';
    return TString(first, digits + sizeof digits);
}

inline TShortCut TextToShortCut(const char *text)
{
    return {text};
}
