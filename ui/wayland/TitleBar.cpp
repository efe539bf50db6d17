// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// The title bar the window draws for itself on Wayland compositors that leave decorations to
// their clients (weston, GNOME). Qt's own title bar there always offers maximising; this one
// has the window's caption, a minimise button and a close box, as the window asks for, and
// never asks the compositor to maximise. It moves the window when its bar is dragged and
// opens the compositor's window menu on a right click. A plugin of Qt's Wayland platform that
// main() makes known and chooses, unless QT_WAYLAND_DECORATION names another.
//
// Qt's Wayland platform hands a decoration the surface in the compositor's coordinates, and
// the bar is drawn there, at the desktop's own scale as a compositor draws its title bars: the
// window's size is taken from its native window, which QT_SCALE_FACTOR and the fit to a small
// screen make larger or smaller than the window's own size in Qt's coordinates.
#include "TitleBarPlugin.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QWindow>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>

namespace {

using QtWaylandClient::QWaylandAbstractDecoration;
using QtWaylandClient::QWaylandInputDevice;

constexpr int kBarHeight = 30;
constexpr int kBorder = 3;
constexpr int kButtonSide = 18;
constexpr int kButtonGap = 5;
constexpr int kRightMargin = 8;

class TitleBar : public QWaylandAbstractDecoration {
public:
    TitleBar()
    {
        // The compositor's activation reaches the native window at once, and Qt marks this bar
        // for repainting then; the application learns of it, and the window repaints, only
        // after a round trip to the compositor, and a window whose contents did not change is
        // not repainted at all. Once the application knows, a bar that shows the other look is
        // brought on the screen by a repaint of one pixel of the window, which takes the bar
        // along.
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] {
            QWindow *target = window();
            if (target && target->handle() && target->isExposed() && drawnActive_ != active())
                QWindowSystemInterface::handleExposeEvent(target, QRegion(0, 0, 1, 1));
        });
    }

    QMargins margins(MarginsType type) const override
    {
        return type == ShadowsOnly ? QMargins() : QMargins(kBorder, kBarHeight, kBorder, kBorder);
    }

    bool handleMouse(QWaylandInputDevice *device, const QPointF &local, const QPointF &, Qt::MouseButtons buttons,
                     Qt::KeyboardModifiers) override
    {
        if (content().contains(local)) {
            waylandWindow()->restoreMouseCursor(device);
            pressed_ = Part::None;
            setMouseButtons(buttons);
            return false;
        }
        waylandWindow()->setMouseCursor(device, Qt::ArrowCursor);
        const Part part = partAt(local);
        if (isLeftClicked(buttons)) {
            pressed_ = part;
            if (part == Part::Bar)
                startMove(device, buttons);
        } else if (isLeftReleased(buttons)) {
            // A button acts when it is pressed and released over it.
            if (std::exchange(pressed_, Part::None) == part)
                act(part);
        } else if (isRightClicked(buttons) && part == Part::Bar) {
            showWindowMenu(device);
        }
        setMouseButtons(buttons);
        return true;
    }

    bool handleTouch(QWaylandInputDevice *device, const QPointF &local, const QPointF &, QEventPoint::State state,
                     Qt::KeyboardModifiers) override
    {
        if (content().contains(local))
            return false;
        const Part part = partAt(local);
        if (state == QEventPoint::Pressed && part == Part::Bar)
            startMove(device, Qt::LeftButton);
        else if (state == QEventPoint::Released)
            act(part);
        return true;
    }

protected:
    void paint(QPaintDevice *device) override
    {
        const QRect frame = frameRect();
        QPainter painter(device);
        painter.setClipRegion(QRegion(frame) - QRegion(content().toRect()));
        // The compositor's word, which QWindow::isActive() follows only a round trip later.
        const bool active = this->active();
        drawnActive_ = active;
        const QPalette palette = QGuiApplication::palette();
        const QColor face = palette.color(QPalette::Window).darker(active ? 112 : 104);
        const QColor ink = palette.color(active ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
        painter.fillRect(frame, face);
        painter.setPen(face.darker(130));
        painter.drawRect(frame.adjusted(0, 0, -1, -1));

        painter.setPen(ink);
        QFont font = QGuiApplication::font();
        font.setBold(true);
        painter.setFont(font);
        const QRectF title(kBorder, 0, minimiseRect().left() - 2 * kBorder, kBarHeight);
        painter.drawText(title, Qt::AlignCenter | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(window()->title(), Qt::ElideRight, int(title.width())));

        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
        const QRectF minimise = minimiseRect().adjusted(4, 4, -4, -4);
        painter.drawLine(minimise.bottomLeft(), minimise.bottomRight());
        const QRectF close = closeRect().adjusted(4, 4, -4, -4);
        painter.drawLine(close.topLeft(), close.bottomRight());
        painter.drawLine(close.topRight(), close.bottomLeft());
    }

private:
    enum class Part { None, Bar, Minimise, Close };

    bool active() const { return window() && window()->handle() && window()->handle()->isActive(); }

    // The window's client area in the surface's coordinates, as the compositor measures it.
    QSize clientSize() const
    {
        const QWindow *target = window();
        return target && target->handle() ? target->handle()->geometry().size() : QSize();
    }
    QRect frameRect() const
    {
        const QSize client = clientSize();
        return QRect(0, 0, client.width() + 2 * kBorder, client.height() + kBarHeight + kBorder);
    }
    QRectF content() const { return QRectF(QPointF(kBorder, kBarHeight), QSizeF(clientSize())); }
    QRectF closeRect() const
    {
        return QRectF(frameRect().width() - kRightMargin - kButtonSide, (kBarHeight - kButtonSide) / 2.0, kButtonSide,
                      kButtonSide);
    }
    QRectF minimiseRect() const { return closeRect().translated(-(kButtonSide + kButtonGap), 0); }

    Part partAt(const QPointF &local) const
    {
        if (closeRect().contains(local))
            return Part::Close;
        if (minimiseRect().contains(local))
            return Part::Minimise;
        return local.y() < kBarHeight ? Part::Bar : Part::None;
    }

    // Queued: closing can delete the window, and this decoration with it, while Qt is still
    // handing it the pointer event.
    void act(Part part)
    {
        QWindow *target = window();
        if (part == Part::Close)
            QMetaObject::invokeMethod(
                target, [target] { target->close(); }, Qt::QueuedConnection);
        else if (part == Part::Minimise)
            QMetaObject::invokeMethod(
                target, [target] { target->setWindowStates(target->windowStates() | Qt::WindowMinimized); },
                Qt::QueuedConnection);
    }

    Part pressed_ = Part::None;
    bool drawnActive_ = false;
};

} // namespace

QtWaylandClient::QWaylandAbstractDecoration *LumaspruceTitleBarPlugin::create(const QString &, const QStringList &)
{
    return new TitleBar;
}
