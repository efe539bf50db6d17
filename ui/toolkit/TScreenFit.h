// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QMarginsF>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizeF>

#include <functional>

class QScreen;

/// The room a window may take on a screen, in the screen's own pixels as the window system
/// measures it (QPlatformScreen's geometry: X11's pixels; on Wayland the compositor's logical
/// pixels, those of xdg-shell's configure bounds). By default the work area the window system
/// reports, the screen less its panels (QPlatformScreen::availableGeometry()). A platform that
/// knows better, such as a Wayland compositor that tells no work area but bounds the window or
/// draws a top bar, sets its own; the fit and the placement below read the room through it
/// from then on. A shown form fits itself again when its screen reports a change of its
/// geometry or work area; where the source's answer changes without that, call
/// TForm::refitToScreen(). An empty source restores the default.
using WorkAreaSource = std::function<QRect(const QScreen &)>;
void setWorkAreaSource(WorkAreaSource source);
QRect workArea(const QScreen &screen);

/// The factor, at most 1, by which a window whose client area is `client` and whose title bar
/// and borders are `frame` must be drawn smaller to fit into `room` (all in the screen's own
/// pixels): the largest that fits, rounded down to a thousandth so that the window's pixels,
/// rounded, still fit. 1 where it fits as it is, and where nothing would fit.
qreal fittingScale(const QSizeF &room, const QMarginsF &frame, const QSizeF &client);

/// Where a window is placed on a screen with panels: `position` (the frame's top-left corner)
/// moved into the screen's work area where it lies outside it. Unchanged where the work area
/// begins at or before it.
QPoint framePositionInWorkArea(const QScreen &screen, const QPoint &position);

/// The factor that fits a window, whose client area is `clientSize` and whose frame starts at
/// `place` in the work area of `screen`, with a title bar and borders, into that work area at
/// the scale the desktop asks for: one factor for everything in it, 1 where it fits. Reckoned
/// from the desktop's scale, whatever fit is applied now, so that a screen that grows again
/// gives the window back its size.
qreal screenFit(const QScreen &screen, const QSize &clientSize, const QPoint &place);

/// The fit applied to the application's scale: 1 until applyScreenFit() changes it.
qreal appliedScreenFit();

/// Draws every window at the desktop's scale times `fit`. Qt fixes a window's scale as it
/// makes the window, so this acts only while the application has no windows, and only with
/// the Qt this program was built with (the scale is changed through Qt's own private
/// interface). True where the fit is now `fit`.
bool applyScreenFit(qreal fit);

/// Fits a window that is about to be made into the work area of `screen`, the screen it opens
/// on: screenFit() applied. Returns the factor by which the window's scale was multiplied: 1
/// where nothing changed.
qreal fitScaleToScreen(const QScreen &screen, const QSize &clientSize, const QPoint &place);
