// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QPoint>
#include <QSize>

class QScreen;

/// Where a window is placed on a screen with panels: `position` (the frame's top-left corner)
/// moved into the screen's work area where it lies outside it. Unchanged where the work area
/// begins at or before it.
QPoint framePositionInWorkArea(const QScreen &screen, const QPoint &position);

/// Fits a window that is about to be made into the work area of `screen`, the screen it opens
/// on (the screen less its panels). Where the window, whose client area is `clientSize` and
/// whose frame starts at `place` in the work area, with a title bar and borders, would reach past the work area at the
/// scale the desktop asks for, the application's scale factor is made smaller so that the
/// whole window is drawn smaller: one factor for everything in it, the largest that fits.
/// Where it fits, nothing changes. Qt fixes a window's scale as it makes the window, so this
/// acts only while the application has no windows. Returns the factor by which the window's
/// scale was multiplied: 1 where nothing changed.
qreal fitScaleToScreen(const QScreen &screen, const QSize &clientSize, const QPoint &place);
