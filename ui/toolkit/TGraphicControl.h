// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include "TColor.h"

#include <QKeySequence>
#include <QObject>
#include <QRect>
#include <QRegion>

class QPainter;
class TForm;
class TGraphicControl;

/// A control's tile: 32-bit pixels (0xffRRGGBB) of `size`, rows `bytesPerLine` apart, valid until
/// the control is next asked for one.
struct TTile {
    const uchar *bits = nullptr;
    qsizetype bytesPerLine = 0;
    QSize size;

    explicit operator bool() const { return bits != nullptr; }
};

// A control without a window of its own: the form paints it, in creation order, into the
// part of the window that needs painting, and hands it the mouse when it is the topmost
// control under the pointer.
class TGraphicControl : public QObject {
    Q_OBJECT
public:
    TGraphicControl(TForm *owner, const QString &name, const QRect &bounds);

    int Left() const { return bounds_.left(); }
    int Top() const { return bounds_.top(); }
    int Width() const { return bounds_.width(); }
    int Height() const { return bounds_.height(); }
    QRect BoundsRect() const { return bounds_; }

    TCursor Cursor = crDefault;

    /// What assistive technology calls the control; a control without a name is decoration
    /// and is not shown to it.
    QString AccessibleName;
    /// Where assistive technology finds the control: null for the form itself, or a group of
    /// the form's (a TAccessibleNode).
    QObject *AccessibleParent = nullptr;
    virtual QString accessibleText() const { return AccessibleName; }
    /// Tells assistive technology that the accessible text has changed.
    void AnnounceName();
    virtual bool isButton() const { return false; }
    /// The key that runs the control's click from anywhere in the window, if it has one.
    virtual QKeySequence shortcut() const { return {}; }

    /// Paints the control in form coordinates; `region` is the part of the window to paint,
    /// and the painter is clipped to it.
    virtual void paint(QPainter &painter, const QRegion &region) = 0;

    /// The part of the box the control paints with opaque pixels whatever lies beneath, in form
    /// coordinates; the form does not paint its background there.
    virtual QRect opaqueRect() const { return {}; }

    /// True where the control looks the same before the window's first activation as after it
    /// and may be drawn before the window's first paint: the window shows it while it waits for
    /// that paint (see TForm).
    virtual bool showsBeforeFirstPaint() const { return false; }

    /// The control's box as the window shows it, with everything beneath it, as one opaque
    /// tile of the screen's pixels (at `ratio` device pixels a pixel), for a control that
    /// changes often and can keep such tiles; an empty TTile where the control cannot give one.
    /// The form then repaints the control by copying the tile instead of painting every layer.
    virtual TTile tile(qreal ratio)
    {
        (void)ratio;
        return {};
    }

    /// A left-button press and release both inside the control.
    virtual void click() { }

    TForm *form() const { return form_; }

protected:
    /// Asks the form to repaint this control's box (and whatever lies under and over it).
    void invalidate();

private:
    TForm *form_;
    QRect bounds_;
};
