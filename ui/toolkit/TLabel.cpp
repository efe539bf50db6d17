// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "TLabel.h"

#include "TForm.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
// The caption is measured once, at construction, to fix the label's box; each paint then draws it
// in the same font into that box.
QRect textBox(const QPoint &pos, const QString &caption, const QFont &font)
{
    const QFontMetrics metrics(font);
    return QRect(pos, QSize(metrics.horizontalAdvance(caption), metrics.height()));
}
} // namespace

TLabel::TLabel(TForm *owner, const QString &name, const QPoint &pos, const QString &caption, const QFont &font,
               TColor color)
    : TGraphicControl(owner, name, textBox(pos, caption, font)), caption_(caption), font_(font), color_(color)
{
}

void TLabel::paint(QPainter &painter, const QRegion &)
{
    // The same painter goes on to other controls, so this font and pen must not outlast the call.
    painter.save();
    painter.setFont(font_);
    // Resolved at each paint, against the palette the form has then.
    painter.setPen(toQColor(color_, form()->palette()));
    painter.drawText(BoundsRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption_);
    painter.restore();
}
