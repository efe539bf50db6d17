// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include "TGraphicControl.h"

#include <QFont>

// A caption drawn straight onto what lies beneath (no background of its own), its box sized
// to its text in its font.
class TLabel : public TGraphicControl {
    Q_OBJECT
public:
    TLabel(TForm *owner, const QString &name, const QPoint &pos, const QString &caption, const QFont &font,
           TColor color = clWindowText);

    QString Caption() const { return caption_; }
    QFont Font() const { return font_; }

    void paint(QPainter &painter, const QRegion &region) override;

private:
    QString caption_;
    QFont font_;
    TColor color_;
};
