// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "TScreenFit.h"

#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWindow>
#include <QtMath>

#include <QtGui/private/qhighdpiscaling_p.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The window manager's title bar and borders are not known before it has framed the window:
// room is left for a title bar and borders as large as common desktops draw them, in the
// screen's pixels at its own scale.
constexpr QMargins kFrameAllowance(4, 40, 4, 4);

// The application-wide factor, as Qt took it from QT_SCALE_FACTOR, and as this file changes it.
qreal &globalFactor()
{
    static qreal factor = [] {
        bool ok = false;
        const qreal fromEnvironment = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
        return ok && fromEnvironment > 0 ? fromEnvironment : 1.0;
    }();
    return factor;
}

// Wayland tells a client neither the work area nor, with Qt 6.4 (which binds xdg-shell below
// the version that sends a toplevel's bounds), the bounds the compositor would give a window:
// room is left for one top bar or panel as large as common desktops have (GNOME's top bar is
// 32 pixels, Plasma's panel 44), in the screen's pixels at the desktop's own scale.
constexpr int kWaylandPanelAllowance = 48;

// The part of the screen windows may take: its work area where the window system tells one.
QRect workArea(const QScreen &screen)
{
    const QRect available = screen.availableGeometry();
    if (available != screen.geometry() || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return available;
    // The screen's geometry is in the application's units, the desktop's pixels divided by
    // the application's own factor.
    return available.adjusted(0, 0, 0, -qCeil(kWaylandPanelAllowance / globalFactor()));
}

} // namespace

QPoint framePositionInWorkArea(const QScreen &screen, const QPoint &position)
{
    const QRect area = workArea(screen);
    return QPoint(std::max(position.x(), area.left()), std::max(position.y(), area.top()));
}

qreal fitScaleToScreen(const QScreen &screen, const QSize &clientSize, const QPoint &place)
{
    // The scale is changed through Qt's own private interface, which only the Qt this program
    // was built with is known to have.
    if (std::strcmp(qVersion(), QT_VERSION_STR) != 0 || !QGuiApplication::allWindows().isEmpty())
        return 1.0;
    if (clientSize.isEmpty())
        return 1.0;

    // Everything in the screen's pixels: the work area, and the window at the present scale.
    const qreal ratio = screen.devicePixelRatio();
    const QRect area = workArea(screen);
    const qreal frameScale = ratio / globalFactor(); // the desktop's own scale, without ours
    const QSizeF room =
        QSizeF(area.right() + 1 - place.x(), area.bottom() + 1 - place.y()) * ratio -
        QSizeF(kFrameAllowance.left() + kFrameAllowance.right(), kFrameAllowance.top() + kFrameAllowance.bottom()) *
            frameScale;
    const QSizeF needed = QSizeF(clientSize) * ratio;
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return 1.0;
    // Rounded down to a thousandth, so that the window's pixels, rounded, still fit.
    const qreal fit =
        std::floor(std::min(room.width() / needed.width(), room.height() / needed.height()) * 1000) / 1000;
    if (fit <= 0)
        return 1.0;
    globalFactor() *= fit;
    QHighDpiScaling::setGlobalFactor(globalFactor());
    return fit;
}
