// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include "TGraphicControl.h"

#include <QImage>

#include <functional>

class TCommandKey;
class TJPEGImage;

// A picture: drawn unscaled from the box's top-left corner and clipped to the box, or
// stretched to fill it. Where an unscaled picture does not reach, what lies beneath shows.
// The picture starts decoding, on another thread, as the control is made, so that the first
// paint finds it ready.
class TImage : public TGraphicControl {
    Q_OBJECT
public:
    TImage(TForm *owner, const QString &name, const QRect &bounds, TJPEGImage *picture, bool stretch = false);

    TJPEGImage *Picture() const { return picture_; }
    bool Stretch() const { return stretch_; }

    std::function<void()> OnClick;

    void paint(QPainter &painter, const QRegion &region) override;
    QRect opaqueRect() const override;
    /// A picture never changes.
    bool showsBeforeFirstPaint() const override { return true; }
    void click() override;
    bool isButton() const override { return bool(OnClick); }

    /// Makes `key` click the picture wherever the window's focus is, so that a picture button
    /// can be used without taking the focus itself; once a press, in every keyboard layout
    /// (TCommandKey).
    void SetShortcut(const QKeySequence &key);
    QKeySequence shortcut() const override { return shortcut_; }

private:
    const QImage &image(qreal ratio);

    TJPEGImage *picture_;
    bool stretch_;
    QImage scaled_; // the picture as drawn, where that is not the decoded picture itself
    QKeySequence shortcut_;
    TCommandKey *shortcutObject_ = nullptr; // owned by the form
};
