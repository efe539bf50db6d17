// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QKeySequence>
#include <QPoint>
#include <QRect>
#include <QString>

// The toolkit's own words for a text, a point, a box and a key, which a window written against
// the toolkit uses instead of Qt's: here they are Qt's types, in the web page's toolkit the C++
// library's, so that the same window compiles against either.
//
// A TRect is given as left, top, width and height; a TShortCut by its text, "Alt+G".
using TString = QString;
using TPoint = QPoint;
using TRect = QRect;
using TShortCut = QKeySequence;

inline TString IntToStr(int value)
{
    return QString::number(value);
}

inline TShortCut TextToShortCut(const char *text)
{
    return QKeySequence(QString::fromLatin1(text), QKeySequence::PortableText);
}
