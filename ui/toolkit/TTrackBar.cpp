// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "TTrackBar.h"

#include "TScale.h"

#include <QMouseEvent>
#include <QProxyStyle>
#include <QStyleOptionSlider>
#include <QStylePainter>

// Sets the thumb's length, which Qt leaves to the style, and keeps every other rule of the
// application's style.
class TTrackBar::ThumbStyle : public QProxyStyle {
public:
    explicit ThumbStyle(int length) : length_(length) { }

    void setLength(int length) { length_ = length; }

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        return metric == PM_SliderLength ? length_ : QProxyStyle::pixelMetric(metric, option, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        // Left clicks in the channel page towards the click; no button jumps to the click.
        if (hint == SH_Slider_PageSetButtons)
            return Qt::LeftButton;
        if (hint == SH_Slider_AbsoluteSetButtons)
            return Qt::NoButton;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    int length_;
};

TTrackBar::TTrackBar(QWidget *parent, const QString &name, const QRect &bounds) : QSlider(Qt::Vertical, parent)
{
    setObjectName(name);
    setGeometry(bounds);
    // Minimum at the top, and Page Up moves towards it.
    setInvertedAppearance(true);
    setInvertedControls(true);
    setTickPosition(QSlider::TicksBothSides);
    setTickInterval(1);
    setFocusPolicy(Qt::StrongFocus);
}

void TTrackBar::SetThumbLength(int length)
{
    thumbLength_ = length;
    // One style object for the slider's life; a later length only changes what it reports.
    if (thumbStyle_) {
        thumbStyle_->setLength(length);
        updateGeometry();
        update();
        return;
    }
    thumbStyle_ = new ThumbStyle(length);
    thumbStyle_->setParent(this);
    setStyle(thumbStyle_);
}

QRect TTrackBar::ThumbRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

void TTrackBar::SetSelection(int start, int end)
{
    selStart_ = start;
    selEnd_ = end;
    update();
}

void TTrackBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QSlider::mousePressEvent(event);
}

void TTrackBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QSlider::mouseReleaseEvent(event);
}

void TTrackBar::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    scalePainterDown(painter);
    QStyleOptionSlider option;
    initStyleOption(&option);

    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderTickmarks;
    painter.drawComplexControl(QStyle::CC_Slider, option);

    if (selEnd_ > selStart_) {
        // The selected range as a highlighted bar along the channel's middle.
        const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
        const int handle = style()->pixelMetric(QStyle::PM_SliderLength, &option, this);
        const int span = groove.height() - handle;
        auto at = [&](int value) {
            return groove.top() + handle / 2 +
                   QStyle::sliderPositionFromValue(minimum(), maximum(), value, span, !option.upsideDown);
        };
        const int top = std::min(at(selStart_), at(selEnd_));
        const int bottom = std::max(at(selStart_), at(selEnd_));
        const QRect bar(groove.center().x() - 1, top, 3, bottom - top + 1);
        painter.fillRect(bar, palette().highlight());
    }

    option.subControls = QStyle::SC_SliderHandle;
    painter.drawComplexControl(QStyle::CC_Slider, option);
}

QString TTrackBar::PositionText(int position, bool withNumber) const
{
    QString meaning = OnPositionMeaning ? OnPositionMeaning(position) : QString();
    if (!withNumber)
        return meaning;
    const QString number = QString::number(position);
    return meaning.isEmpty() ? number : number + QStringLiteral(", ") + meaning;
}
