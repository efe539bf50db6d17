// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "TForm.h"

#include "Platform.h"
#include "TScale.h"
#include "TScreenFit.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformwindow.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A screen's size and work area change in steps (the screen, then the panels and the window
// manager's work area): the window is fitted again once they have settled for this long.
constexpr int kRefitDelayMs = 100;

// The memory the window's first paint goes into is fresh, and the paint writes all of it: the
// platform may make its pages present in one go rather than one fault a page.
void prepareFreshPaintDevice(QPainter &painter)
{
    const QPaintEngine *engine = painter.paintEngine();
    const QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return;
    platform().prepareFreshPaintMemory(*static_cast<const QImage *>(device));
}

} // namespace

TForm::TForm(QWidget *parent)
    : QWidget(parent),
      firstPaintGate_(new TFirstPaintGate(this,
                                          [this] {
                                              if (OnActivate)
                                                  OnActivate();
                                          })),
      repainter_(*this, controls_, [this] { emit repainted(); })
{
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    // Every pixel is painted by paintEvent; no need for Qt to clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    refitTimer_ = new QTimer(this);
    refitTimer_->setSingleShot(true);
    refitTimer_->setInterval(kRefitDelayMs);
    connect(refitTimer_, &QTimer::timeout, this, &TForm::refitToScreen);
    for (QScreen *screen : QGuiApplication::screens())
        watchScreen(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
        watchScreen(screen);
        refitTimer_->start();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, refitTimer_, qOverload<>(&QTimer::start));
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, refitTimer_, qOverload<>(&QTimer::start));
}

TForm::~TForm()
{
    // The controls are deleted after this body, with the widget's children: they must not
    // reach a form that is half gone.
    for (TGraphicControl *control : controls_)
        disconnect(control, nullptr, this, nullptr);
}

void TForm::SetBorderIcons(unsigned icons)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (icons & biSystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (icons & biMinimize)
        flags |= Qt::WindowMinimizeButtonHint;
    if (icons & biMaximize)
        flags |= Qt::WindowMaximizeButtonHint;
    else
        flags |= Qt::MSWindowsFixedSizeDialogHint; // nothing on Windows offers resizing either
    setWindowFlags(flags);
}

void TForm::SetActiveControl(QWidget *control)
{
    control->setFocus();
    showsFocus_ = true;
}

void TForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt draws the focus only once the keyboard has moved it, and forgets that as a window is
    // shown; a keyboard user has to see where the focus starts.
    if (showsFocus_)
        setAttribute(Qt::WA_KeyboardFocusChange);
}

void TForm::setClientSize(int width, int height)
{
    setFixedSize(width, height);
    // The window is drawn at most at its screen's scale (a fit only makes it smaller).
    platform().prepareStillPicture((QSizeF(width, height) * devicePixelRatioF()).toSize() + QSize(1, 1));
}

void TForm::setFramePosition(const QPoint &position)
{
    framePosition_ = position;
    move(position);
}

void TForm::setVisible(bool visible)
{
    if (visible && !testAttribute(Qt::WA_WState_Created)) {
        if (framePosition_)
            fitToScreen();
        // The native window is made here rather than as Qt shows it, so that it can be kept out
        // of sight until its first frame is on it.
        create();
        platform().hideUntilPainted(this, [this](QImage &picture) { paintStillPicture(picture); });
        hiddenUntilPainted_ = true;
    }
    QWidget::setVisible(visible);
    // Where the scale factor is not a whole number, the client area's size in the screen's
    // pixels does not convert back exactly, and Qt, as it shows the window, sets its geometry
    // again and takes the position for the client area's: the title bar would be above the
    // screen's edge. The frame's position is said again while the window manager takes the
    // window on; a window manager that has read the first position by then keeps the frame
    // there, and placeFrame() moves it where one has not.
    const qreal ratio = devicePixelRatioF();
    if (visible && framePosition_ && windowHandle() && ratio != std::round(ratio))
        windowHandle()->setFramePosition(placedAt_);
}

void TForm::fitToScreen()
{
    // Chosen before the native window is made, which fixes its scale: a window too large for
    // the screen's work area is drawn smaller, and a window placed under a panel is moved off it.
    QScreen *screen = QGuiApplication::screenAt(*framePosition_);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    fitScaleToScreen(*screen, size(), framePositionInWorkArea(*screen, *framePosition_));
    // Placed in the work area as the screen measures it at the scale now chosen.
    placedAt_ = framePositionInWorkArea(*screen, *framePosition_);
    move(placedAt_);
    placing_ = true;
    placementTries_ = 0;
    frameKnown_ = false;
}

void TForm::placeFrame()
{
    QWindow *window = windowHandle();
    if (!placing_ || !window || !window->handle() || !isVisible() || isMinimized())
        return;
    // In the screen's pixels, where the frame's size is a whole number of them.
    const QMargins frame = window->handle()->frameMargins();
    const QPoint frameToClient(frame.left(), frame.top());
    const QPoint wanted = QHighDpi::toNativeGlobalPosition(placedAt_, window);
    if (window->handle()->geometry().topLeft() - frameToClient == wanted || placementTries_ >= kPlacementTries) {
        placing_ = false;
        return;
    }
    // The window manager took the position for the client area's (it reads the window's hints
    // as it maps it, and may have read them before the frame's position was said again), or
    // put the frame elsewhere: the client area goes where the frame then lies at its place.
    ++placementTries_;
    window->setPosition(QHighDpi::fromNativeGlobalPosition(wanted + frameToClient, window));
}

void TForm::watchScreen(QScreen *screen)
{
    const auto refitSoon = [this] {
        if (framePosition_ && isVisible())
            refitTimer_->start();
    };
    connect(screen, &QScreen::geometryChanged, this, refitSoon);
    connect(screen, &QScreen::availableGeometryChanged, this, refitSoon);
}

void TForm::refitToScreen()
{
    QWindow *window = windowHandle();
    QScreen *screen = window ? window->screen() : nullptr;
    if (!framePosition_ || !isVisible() || !screen)
        return;
    const QPoint place = framePositionInWorkArea(*screen, *framePosition_);
    // Rounding the screen's pixels to the window's moves the fit by a thousandth or so; only a
    // larger change makes the window again.
    const qreal fit = screenFit(*screen, size(), place);
    if (std::abs(fit - appliedScreenFit()) > 0.0015) {
        // Qt fixes a window's scale as it makes the window: the window is made again at the
        // new scale, as at start-up, with everything in it as it was.
        hide();
        destroy();
        show();
        return;
    }
    placedAt_ = place;
    placing_ = true;
    placementTries_ = 0;
    placeFrame();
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
        repainter_.forget(control);
        ++paintGeneration_; // tiles may hold the control, and shapes their lists of what lies beneath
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
        firstPaintGate_->windowShown();
        if (windowHandle())
            windowHandle()->installEventFilter(this); // Qt keeps a filter once, however often it is asked
        break;
    case QEvent::WindowActivate: firstPaintGate_->windowActivated(); break;
    case QEvent::Move:
        // The window manager has placed the window; where it framed it before, the frame can
        // now be checked.
        if (placing_ && frameKnown_)
            QMetaObject::invokeMethod(this, &TForm::placeFrame, Qt::QueuedConnection);
        break;
    case QEvent::Close:
        // A close is carried out from the event loop, never from inside whatever delivered it.
        // Qt 6.4's Wayland platform hands the window the compositor's close (Alt+F4, a task
        // bar's close) wherever it reads the compositor's messages, also in the middle of a
        // paint that waits there for the compositor to release a buffer; the native window
        // taken down under that paint left it to carry on without one, and the program
        // crashed. Asked again from the loop, the close waits until the paint has returned.
        if (!closingFromLoop_) {
            event->ignore();
            if (!std::exchange(closeAsked_, true))
                QMetaObject::invokeMethod(this, &TForm::closeFromLoop, Qt::QueuedConnection);
            return true;
        }
        break;
    case QEvent::UpdateRequest:
        if (firstPaintGate_->holdsUpdateRequest())
            return true;
        // The boxes collected since the last paint join the paint Qt is about to make.
        repainter_.flush();
        break;
    default: break;
    }
    return QWidget::event(event);
}

void TForm::closeFromLoop()
{
    closeAsked_ = false;
    closingFromLoop_ = true;
    close();
    closingFromLoop_ = false;
}

bool TForm::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    // Another client, or a window manager that crashed, can destroy the window under the
    // program. With its window gone the program ends as if the user had closed it.
    if (platform().windowDestroyedOutside(this, eventType, message)) {
        QCoreApplication::exit(0);
        return true;
    }
    // Qt reads the frame's new size once it has handled the event.
    if (platform().frameChanged(this, eventType, message)) {
        frameKnown_ = true;
        QMetaObject::invokeMethod(this, &TForm::placeFrame, Qt::QueuedConnection);
    }
    return QWidget::nativeEvent(eventType, message, result);
}

bool TForm::eventFilter(QObject *watched, QEvent *event)
{
    // The window is seen again (restored, uncovered): Qt paints what it exposes from the
    // backing store, which lacks what changed meanwhile.
    if (watched == windowHandle() && event->type() == QEvent::Expose)
        paintWholeIfChangedUnseen();
    return QWidget::eventFilter(watched, event);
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

void TForm::invalidateControl(TGraphicControl *control)
{
    // Until the window's first paint nothing of it is on the screen, and that paint paints it
    // all; a hidden window is painted whole when it is shown again.
    if (!painted_ || !isVisible())
        return;
    // While the window cannot be seen (minimised, or covered where the window system says
    // so) nothing is painted: the window is painted whole, as it is then, when it is seen
    // again. (Qt also keeps such paints back until then, and drops the request to paint that
    // the repainter would be waiting for.)
    if (Obscured()) {
        changedUnseen_ = true;
        repainter_.discard();
        return;
    }
    repainter_.invalidate(control);
}

bool TForm::seen() const
{
    const QWindow *window = windowHandle();
    return window && window->isExposed() && !isMinimized();
}

void TForm::paintWholeIfChangedUnseen()
{
    if (changedUnseen_ && seen()) {
        changedUnseen_ = false;
        update();
    }
}

void TForm::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    scalePainterDown(painter);
    if (!painted_)
        prepareFreshPaintDevice(painter);
    const QRegion &region = event->region();
    if (!repainter_.paint(painter, region)) {
        // What a changed control without tiles shows may lie in other controls' tiles.
        const qreal ratio = painter.device()->devicePixelRatioF();
        for (TGraphicControl *control : repainter_.takeChanged()) {
            if (!control->tile(ratio))
                ++paintGeneration_;
        }
        paintControls(painter, region);
    }
    painted_ = true;
    // Qt sends the frame to the window as this paint returns; the window is shown after that.
    if (std::exchange(hiddenUntilPainted_, false))
        QMetaObject::invokeMethod(
            this, [this] { platform().windowPainted(this); }, Qt::QueuedConnection);
    emit repainted();
}

void TForm::changeEvent(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::PaletteChange || type == QEvent::FontChange || type == QEvent::StyleChange)
        ++paintGeneration_;
    // Restored: a window manager that kept the window mapped while it was minimised sends no
    // new expose.
    if (type == QEvent::WindowStateChange)
        paintWholeIfChangedUnseen();
    QWidget::changeEvent(event);
}

void TForm::paintControls(QPainter &painter, const QRegion &region, bool stillOnly)
{
    const auto painted = [stillOnly](const TGraphicControl *control) {
        return !stillOnly || control->showsBeforeFirstPaint();
    };
    // The background shows only where no control paints opaque pixels (the photograph covers
    // the whole window): filling it under them would be a pass over every pixel for nothing.
    QRegion background = region;
    for (const TGraphicControl *control : controls_) {
        const QRect opaque = control->opaqueRect();
        if (painted(control) && !opaque.isEmpty() && background.intersects(opaque))
            background -= opaque;
    }
    const QColor colour = toQColor(Color, palette());
    for (const QRect &rect : background)
        painter.fillRect(rect, colour);
    for (TGraphicControl *control : controls_) {
        if (painted(control) && region.intersects(control->BoundsRect()))
            control->paint(painter, region);
    }
}

void TForm::paintStillPicture(QImage &picture)
{
    // Painted as the first paint paints them, at the window's scale; a picture scaled for it
    // is kept for that paint.
    picture.setDevicePixelRatio(devicePixelRatioF());
    QPainter painter(&picture);
    scalePainterDown(painter);
    paintControls(painter, rect(), true);
}
