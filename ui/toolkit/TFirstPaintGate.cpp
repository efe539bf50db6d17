// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "TFirstPaintGate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

TFirstPaintGate::TFirstPaintGate(QWidget *window, std::function<void()> onFirstActivation)
    : QObject(window), window_(window), onFirstActivation_(std::move(onFirstActivation))
{
    activatesOnFirstPaint_ = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));

    graceTimer_ = new QTimer(this);
    graceTimer_->setSingleShot(true);
    graceTimer_->setInterval(kGraceMs);
    connect(graceTimer_, &QTimer::timeout, this, &TFirstPaintGate::release);
}

void TFirstPaintGate::windowShown()
{
    if (holding_ && window_->windowHandle())
        window_->windowHandle()->installEventFilter(this);
}

void TFirstPaintGate::windowActivated()
{
    firstActivation();
    // Qt hands the focus to a child once the activation has been delivered. The held paint
    // runs when the program is back in its event loop, so that the first frame shows that
    // child with the focus instead of being followed at once by a second paint of it.
    if (holding_)
        QMetaObject::invokeMethod(this, &TFirstPaintGate::release, Qt::QueuedConnection);
}

bool TFirstPaintGate::holdsUpdateRequest()
{
    if (!holding_ || !window_->isVisible())
        return false;
    if (!activatesOnFirstPaint_ || window_->isMinimized())
        return true;
    activateOnFirstPaint();
    return false;
}

bool TFirstPaintGate::eventFilter(QObject *watched, QEvent *event)
{
    // Until activation (or the grace period's end) the window system's requests to paint are
    // held back; release() repaints everything at once. Where activation can only follow the
    // first frame, the first request to paint is taken as the activation instead.
    if (holding_ && watched == window_->windowHandle()) {
        switch (event->type()) {
        case QEvent::Expose:
            if (activatesOnFirstPaint_ && window_->windowHandle()->isExposed() && !window_->isMinimized()) {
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
    return QObject::eventFilter(watched, event);
}

void TFirstPaintGate::activateOnFirstPaint()
{
    firstActivation();
    // The request to paint that is being delivered paints what the activation drew.
    stopHolding();
    exposePending_ = false;
}

void TFirstPaintGate::firstActivation()
{
    if (!std::exchange(everActivated_, true) && onFirstActivation_)
        onFirstActivation_();
}

bool TFirstPaintGate::stopHolding()
{
    if (!std::exchange(holding_, false))
        return false;
    graceTimer_->stop();
    if (QWindow *window = window_->windowHandle())
        window->removeEventFilter(this);
    return true;
}

void TFirstPaintGate::release()
{
    if (!stopHolding() || !window_->windowHandle())
        return;
    if (std::exchange(exposePending_, false)) {
        // Deliver the held expose as the window system sent it: it maps the widget and paints
        // and flushes the whole window.
        QExposeEvent expose {QRegion(window_->rect())};
        QCoreApplication::sendEvent(window_->windowHandle(), &expose);
    } else {
        window_->update();
    }
}
