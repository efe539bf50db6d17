#pragma once

#include "TGraphicControl.h"

#include <QPixmap>

#include <functional>

class TJPEGImage;

// A picture: drawn unscaled from the box's top-left corner and clipped to the box, or
// stretched to fill it. Where an unscaled picture does not reach, what lies beneath shows.
class TImage : public TGraphicControl {
    Q_OBJECT
public:
    TImage(TForm *owner, const QString &name, const QRect &bounds, TJPEGImage *picture, bool stretch = false);

    TJPEGImage *Picture() const { return picture_; }
    bool Stretch() const { return stretch_; }

    std::function<void()> OnClick;

    void paint(QPainter &painter, const QRegion &region) override;
    void click() override;
    bool isButton() const override { return bool(OnClick); }

private:
    const QPixmap &pixmap(qreal ratio);

    TJPEGImage *picture_;
    bool stretch_;
    QPixmap pixmap_;
};
