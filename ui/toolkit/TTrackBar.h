// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QSlider>

#include <functional>

// A vertical slider with its minimum at the top. The arrow keys move it by the line size,
// Page Up/Page Down and left clicks in the channel by the page size, Home and End to the
// ends; the thumb can be dragged with the left button. Other buttons do nothing. Ticks on
// both sides; the selected range is drawn in the channel.
class TTrackBar : public QSlider {
    Q_OBJECT
public:
    TTrackBar(QWidget *parent, const QString &name, const QRect &bounds);

    int Position() const { return value(); }
    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    void SetPosition(int position) { setValue(position); }
    void SetRange(int min, int max) { setRange(min, max); }
    void SetLineSize(int size) { setSingleStep(size); }
    void SetPageSize(int size) { setPageStep(size); }
    void SetThumbLength(int length);
    int ThumbLength() const { return thumbLength_; }
    void SetSelection(int start, int end);
    int SelStart() const { return selStart_; }
    int SelEnd() const { return selEnd_; }
    void SetAccessibleName(const QString &name) { setAccessibleName(name); }
    /// Where the thumb is drawn, in the slider's coordinates.
    QRect ThumbRect() const;

    /// What a position means to the user ("slowest: 200 ms a step"), told to assistive
    /// technology with the position; unset, the position is told as a bare number.
    std::function<QString(int position)> OnPositionMeaning;
    /// The position with its meaning ("10, slowest: 200 ms a step"), or the meaning alone.
    QString PositionText(int position, bool withNumber) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    class ThumbStyle;

    int selStart_ = 0;
    int selEnd_ = 0;
    int thumbLength_ = 0;              // 0: as the style has it
    ThumbStyle *thumbStyle_ = nullptr; // owned by the slider, made by the first SetThumbLength
};
