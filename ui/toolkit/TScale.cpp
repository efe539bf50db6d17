// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "TScale.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTransform>

void scalePainterDown(QPainter &painter)
{
    const qreal ratio = painter.device()->devicePixelRatioF();
    if (ratio >= 1.0)
        return;
    // A child widget's painter starts translated to the widget's place by its offset in the
    // window's own pixels, unscaled. The world transform scales the widget's pixels and moves
    // that offset to where the scaled window has it: the device then sees ratio * (p + offset).
    const QTransform toWidget = painter.deviceTransform();
    painter.setWorldTransform(
        QTransform(ratio, 0, 0, ratio, toWidget.dx() * (ratio - 1.0), toWidget.dy() * (ratio - 1.0)));
}
