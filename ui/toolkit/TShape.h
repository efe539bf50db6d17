// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include "TGraphicControl.h"

#include <vector>

// A circle (the only shape the window needs) with a black one-pixel outline and a solid fill,
// as large as the box's shorter side allows and centred in the box; the corners show what
// lies beneath. Only the fill colour can change; setting the colour it already has does
// nothing, a new colour repaints the box alone. A new colour does not tell assistive
// technology by itself: a run changes dozens of lamps many times a second, more than a screen
// reader can take in, so the form's status line decides what to tell (AnnounceName).
class TShape : public TGraphicControl {
    Q_OBJECT
public:
    TShape(TForm *owner, const QString &name, const QRect &bounds);

    TColor BrushColor() const { return brushColor_; }
    void SetBrushColor(TColor color);

    /// The square the circle is drawn in, in form coordinates.
    QRect circleRect() const;

    void paint(QPainter &painter, const QRegion &region) override;
    /// The box with the form's background, everything beneath and the circle, for a standard
    /// screen; kept for each combination of this fill and the fills of the shapes beneath.
    TTile tile(qreal ratio) override;
    /// The name followed by the fill colour: "Lamp 17: green".
    QString accessibleText() const override;

private:
    // What a tile depends on besides the picture and captions beneath, which do not change
    // (and the form's palette and font, whose changes the form counts): the form's colour,
    // this fill and the fill of each shape beneath that reaches into the box, one byte each.
    using TileKey = quint64;
    static constexpr TileKey kNoKey = ~TileKey(0);
    static TileKey colourNumber(TColor colour);

    void findBeneath();
    void renderTile(quint32 *pixels);

    TColor brushColor_ = clWhite;
    TileKey brushNumber_;                    // colourNumber(brushColor_)
    std::vector<TGraphicControl *> beneath_; // lower controls reaching into the box
    std::vector<TShape *> shapesBeneath_;    // the shapes among them
    std::size_t controlsSeen_ = 0;           // how many controls the form had when they were found
    unsigned generationSeen_ = 0;
    // The tiles made so far, one after another in one block, so that finding and copying one
    // touches little memory; tileKeys_[n] is the key of the n-th.
    std::vector<TileKey> tileKeys_;
    std::vector<quint32> tilePixels_;
    std::size_t lastTile_ = 0;
};
