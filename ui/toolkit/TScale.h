// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

class QPainter;

/// Qt's painter never maps a pixel to less than one device pixel: where the window is shown
/// smaller than its design size (a scale factor below 1), everything would be drawn at full
/// size into the smaller window and cut off. Called on a painter just opened on a widget, or on
/// a grab of one, this scales it down to the device's pixels as Qt itself scales up above 1.
/// Nothing changes at a ratio of 1 or more.
void scalePainterDown(QPainter &painter);
