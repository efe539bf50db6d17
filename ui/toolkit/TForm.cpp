// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "TForm.h"

#include "TGraphicControl.h"
#include "TScreenFit.h"
#include "X11WindowWriter.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>

TForm::TForm(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    // Every pixel is painted by paintEvent; no need for Qt to clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    activatesOnFirstPaint_ = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));

    graceTimer_ = new QTimer(this);
    graceTimer_->setSingleShot(true);
    graceTimer_->setInterval(kFirstPaintGraceMs);
    connect(graceTimer_, &QTimer::timeout, this, &TForm::releaseFirstPaint);
}

TForm::~TForm()
{
    // The controls are deleted after this body, with the widget's children: they must not
    // reach a form that is half gone.
    for (TGraphicControl *control : controls_)
        disconnect(control, nullptr, this, nullptr);
}

void TForm::setClientSize(int width, int height)
{
    setFixedSize(width, height);
}

void TForm::setFramePosition(const QPoint &position)
{
    framePosition_ = position;
    move(position);
}

void TForm::setVisible(bool visible)
{
    if (visible && !testAttribute(Qt::WA_WState_Created) && framePosition_) {
        // Chosen once, before the native window is made: a window too large for the screen's
        // work area is drawn smaller, and a window placed under a panel is moved off it.
        fitScaleToScreen(size(), *framePosition_);
        QScreen *screen = QGuiApplication::screenAt(*framePosition_);
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen)
            setFramePosition(framePositionInWorkArea(*screen, *framePosition_));
    }
    QWidget::setVisible(visible);
    // Where the scale factor is not a whole number, the client area's size in the screen's
    // pixels does not convert back exactly, and Qt, as it shows the window, sets its geometry
    // again and takes the position for the client area's: the title bar would be above the
    // screen's edge. The frame's position is said again while the window manager takes the
    // window on.
    const qreal ratio = devicePixelRatioF();
    if (visible && framePosition_ && windowHandle() && ratio != std::round(ratio))
        windowHandle()->setFramePosition(*framePosition_);
}

void TForm::insertControl(TGraphicControl *control)
{
    controls_.push_back(control);
    update(control->BoundsRect());
    // A control deleted before the form leaves the list, and its box is painted without it.
    connect(control, &QObject::destroyed, this, [this, control, box = control->BoundsRect()] {
        controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
        if (captured_ == control)
            captured_ = nullptr;
        forgetRepaints(control);
        update(box);
    });
}

TGraphicControl *TForm::controlAt(const QPoint &pos) const
{
    const auto hit = std::find_if(controls_.rbegin(), controls_.rend(),
                                  [&](const TGraphicControl *c) { return c->BoundsRect().contains(pos); });
    return hit == controls_.rend() ? nullptr : *hit;
}

bool TForm::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (holdingFirstPaint_ && windowHandle())
            windowHandle()->installEventFilter(this);
        break;
    case QEvent::WindowActivate: activated(); break;
    case QEvent::UpdateRequest:
        if (holdingFirstPaint_ && isVisible()) {
            if (!activatesOnFirstPaint_ || isMinimized())
                return true;
            activateOnFirstPaint();
        }
        break;
    default: break;
    }
    return QWidget::event(event);
}

bool TForm::eventFilter(QObject *watched, QEvent *event)
{
    // Until activation (or the grace period's end) the window system's requests to paint are
    // held back; releaseFirstPaint() repaints everything at once. Where activation can only
    // follow the first frame, the first request to paint is taken as the activation instead.
    if (holdingFirstPaint_ && watched == windowHandle()) {
        switch (event->type()) {
        case QEvent::Expose:
            if (activatesOnFirstPaint_ && windowHandle()->isExposed() && !isMinimized()) {
                activateOnFirstPaint();
                return false;
            }
            exposePending_ = true;
            if (!graceTimer_->isActive())
                graceTimer_->start();
            return true;
        case QEvent::Paint:
        case QEvent::UpdateRequest: return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TForm::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    // Another client, or a window manager that crashed, can destroy the window under the
    // program. With its window gone the program ends as if the user had closed it.
    if (eventType == "xcb_generic_event_t") {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) == XCB_DESTROY_NOTIFY &&
            static_cast<const xcb_destroy_notify_event_t *>(message)->window == winId()) {
            QCoreApplication::exit(0);
            return true;
        }
    }
    return QWidget::nativeEvent(eventType, message, result);
}

void TForm::activated()
{
    firstActivation();
    // Qt hands the focus to a child once the activation has been delivered. The held paint
    // runs when the program is back in its event loop, so that the first frame shows that
    // child with the focus instead of being followed at once by a second paint of it.
    if (holdingFirstPaint_)
        QMetaObject::invokeMethod(this, &TForm::releaseFirstPaint, Qt::QueuedConnection);
}

void TForm::activateOnFirstPaint()
{
    firstActivation();
    // The request to paint that is being delivered paints what the activation drew.
    stopHoldingFirstPaint();
    exposePending_ = false;
}

void TForm::firstActivation()
{
    if (!std::exchange(everActivated_, true) && OnActivate)
        OnActivate();
}

bool TForm::stopHoldingFirstPaint()
{
    if (!std::exchange(holdingFirstPaint_, false))
        return false;
    graceTimer_->stop();
    if (QWindow *window = windowHandle())
        window->removeEventFilter(this);
    return true;
}

void TForm::releaseFirstPaint()
{
    if (!stopHoldingFirstPaint() || !windowHandle())
        return;
    if (std::exchange(exposePending_, false)) {
        // Deliver the held expose as the window system sent it: it maps the widget and paints
        // and flushes the whole window.
        QExposeEvent expose {QRegion(rect())};
        QCoreApplication::sendEvent(windowHandle(), &expose);
    } else {
        update();
    }
}

void TForm::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        captured_ = controlAt(event->position().toPoint());
}

void TForm::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    TGraphicControl *pressed = std::exchange(captured_, nullptr);
    if (pressed && pressed->BoundsRect().contains(event->position().toPoint()))
        pressed->click();
}

void TForm::mouseDoubleClickEvent(QMouseEvent *)
{
    // The second press of a double-click is not a new click: the first press and release
    // already ran the command once.
    captured_ = nullptr;
}

void TForm::mouseMoveEvent(QMouseEvent *event)
{
    updateCursor(event->position().toPoint());
}

void TForm::leaveEvent(QEvent *)
{
    updateCursor(QPoint(-1, -1));
}

void TForm::updateCursor(const QPoint &pos)
{
    const TGraphicControl *control = controlAt(pos);
    const Qt::CursorShape shape = control && control->Cursor == crHandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor;
    if (cursor().shape() != shape)
        setCursor(shape);
}

// A graphic control joins its form's list as it is made and asks the form to repaint its box;
// both belong to the form's bookkeeping, so they are defined here.
TGraphicControl::TGraphicControl(TForm *owner, const QString &name, const QRect &bounds)
    : QObject(owner), form_(owner), bounds_(bounds)
{
    setObjectName(name);
    owner->insertControl(this);
}

void TGraphicControl::invalidate()
{
    form_->invalidateControl(this);
}
