#include "TForm.h"

#include "TFormAccessible.h"
#include "TGraphicControl.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include <algorithm>

TForm::TForm(QWidget *parent) : QWidget(parent)
{
    installAccessibility();
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    // Every pixel is painted by paintEvent; no need for Qt to clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    graceTimer_ = new QTimer(this);
    graceTimer_->setSingleShot(true);
    graceTimer_->setInterval(kFirstPaintGraceMs);
    connect(graceTimer_, &QTimer::timeout, this, &TForm::releaseFirstPaint);
}

TForm::~TForm() = default;

void TForm::setClientSize(int width, int height)
{
    setFixedSize(width, height);
}

void TForm::insertControl(TGraphicControl *control)
{
    controls_.push_back(control);
    update(control->BoundsRect());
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
        if (holdingFirstPaint_ && !graceTimer_->isActive() && windowHandle()) {
            windowHandle()->installEventFilter(this);
            graceTimer_->start();
        }
        break;
    case QEvent::WindowActivate: activated(); break;
    case QEvent::UpdateRequest:
        if (holdingFirstPaint_ && isVisible())
            return true;
        break;
    default: break;
    }
    return QWidget::event(event);
}

bool TForm::eventFilter(QObject *watched, QEvent *event)
{
    // Until activation (or the grace period's end) the window system's requests to paint are
    // held back; releaseFirstPaint() repaints everything at once.
    if (holdingFirstPaint_ && watched == windowHandle()) {
        switch (event->type()) {
        case QEvent::Expose: exposePending_ = true; return true;
        case QEvent::Paint:
        case QEvent::UpdateRequest: return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm::activated()
{
    if (!everActivated_) {
        everActivated_ = true;
        if (OnActivate)
            OnActivate();
    }
    releaseFirstPaint();
}

void TForm::releaseFirstPaint()
{
    if (!holdingFirstPaint_)
        return;
    holdingFirstPaint_ = false;
    graceTimer_->stop();
    QWindow *window = windowHandle();
    if (!window)
        return;
    window->removeEventFilter(this);
    if (std::exchange(exposePending_, false)) {
        // Deliver the held expose as the window system sent it: it maps the widget and paints
        // and flushes the whole window.
        QExposeEvent expose {QRegion(rect())};
        QCoreApplication::sendEvent(window, &expose);
    } else {
        update();
    }
}

void TForm::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRegion &region = event->region();
    const QColor background = toQColor(Color, palette());
    for (const QRect &rect : region)
        painter.fillRect(rect, background);
    for (TGraphicControl *control : controls_) {
        if (region.intersects(control->BoundsRect()))
            control->paint(painter, region);
    }
    painted_ = true;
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
