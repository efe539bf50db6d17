#pragma once

#include "TGraphicControl.h"

// A circle (the only shape the window needs) with a black one-pixel outline and a solid fill,
// as large as the box's shorter side allows and centred in the box; the corners show what
// lies beneath. Only the fill colour can change; setting the colour it already has does
// nothing, a new colour repaints the box alone.
class TShape : public TGraphicControl {
    Q_OBJECT
public:
    TShape(TForm *owner, const QString &name, const QRect &bounds);

    TColor BrushColor() const { return brushColor_; }
    void SetBrushColor(TColor color);

    /// The square the circle is drawn in, in form coordinates.
    QRect circleRect() const;

    void paint(QPainter &painter, const QRegion &region) override;
    /// The name followed by the fill colour: "Lamp 17: green".
    QString accessibleText() const override;

private:
    TColor brushColor_ = clWhite;
};
