// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "TScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// The window manager's title bar and borders are not known before it has framed the window:
// room is left for a title bar and borders as large as common desktops draw them, in the
// screen's pixels at its own scale.
constexpr QMarginsF kFrameAllowance(4, 40, 4, 4);

// The application-wide factor the user asked for, as Qt took it from QT_SCALE_FACTOR.
qreal userFactor()
{
    static const qreal factor = [] {
        bool ok = false;
        const qreal fromEnvironment = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
        return ok && fromEnvironment > 0 ? fromEnvironment : 1.0;
    }();
    return factor;
}

// Wayland tells a client neither the work area nor, with Qt 6.4 (which binds xdg-shell below
// the version that sends a toplevel's bounds), the bounds the compositor would give a window:
// room is left for one top bar or panel as large as common desktops have (GNOME's top bar is
// 32 pixels, Plasma's panel 44), in the compositor's logical pixels.
constexpr int kWaylandPanelAllowance = 48;

qreal &fitNow()
{
    static qreal fit = 1.0;
    return fit;
}

WorkAreaSource &workAreaSource()
{
    static WorkAreaSource source;
    return source;
}

} // namespace

void setWorkAreaSource(WorkAreaSource source)
{
    workAreaSource() = std::move(source);
}

QRect workArea(const QScreen &screen)
{
    if (workAreaSource())
        return workAreaSource()(screen);
    if (!screen.handle())
        return screen.availableGeometry();
    const QRect available = screen.handle()->availableGeometry();
    if (available != screen.handle()->geometry() ||
        !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return available;
    return available.adjusted(0, 0, 0, -kWaylandPanelAllowance);
}

qreal fittingScale(const QSizeF &room, const QMarginsF &frame, const QSizeF &client)
{
    const QSizeF inside = room - QSizeF(frame.left() + frame.right(), frame.top() + frame.bottom());
    if (client.isEmpty() || (client.width() <= inside.width() && client.height() <= inside.height()))
        return 1.0;
    const qreal fit =
        std::floor(std::min(inside.width() / client.width(), inside.height() / client.height()) * 1000) / 1000;
    return fit > 0 ? fit : 1.0;
}

QPoint framePositionInWorkArea(const QScreen &screen, const QPoint &position)
{
    const QRect area = QHighDpi::fromNativePixels(workArea(screen), &screen);
    return QPoint(std::max(position.x(), area.left()), std::max(position.y(), area.top()));
}

qreal screenFit(const QScreen &screen, const QSize &clientSize, const QPoint &place)
{
    // Everything in the screen's pixels: the work area, the frame at the desktop's own scale
    // (without QT_SCALE_FACTOR, which Qt's windows follow and the window manager's do not),
    // and the window at the desktop's scale, without the fit applied now.
    const qreal ratio = screen.devicePixelRatio();
    const qreal desktopRatio = ratio / fitNow();
    const QRect area = workArea(screen);
    const QPoint corner = QHighDpi::toNativePixels(place, &screen);
    const QSizeF room(area.right() + 1 - corner.x(), area.bottom() + 1 - corner.y());
    const qreal frameScale = desktopRatio / userFactor();
    const QMarginsF frame(kFrameAllowance.left() * frameScale, kFrameAllowance.top() * frameScale,
                          kFrameAllowance.right() * frameScale, kFrameAllowance.bottom() * frameScale);
    return fittingScale(room, frame, QSizeF(clientSize) * desktopRatio);
}

qreal appliedScreenFit()
{
    return fitNow();
}

bool applyScreenFit(qreal fit)
{
    if (fit == fitNow())
        return true;
    if (std::strcmp(qVersion(), QT_VERSION_STR) != 0 || !QGuiApplication::allWindows().isEmpty() || fit <= 0)
        return false;
    fitNow() = fit;
    QHighDpiScaling::setGlobalFactor(userFactor() * fit);
    return true;
}

qreal fitScaleToScreen(const QScreen &screen, const QSize &clientSize, const QPoint &place)
{
    const qreal before = fitNow();
    applyScreenFit(screenFit(screen, clientSize, place));
    return fitNow() / before;
}
