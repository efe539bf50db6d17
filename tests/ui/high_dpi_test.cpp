// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
// The window on denser screens (run with QT_SCALE_FACTOR set): the layout scales as a whole,
// lamps are drawn at the screen's resolution, and the photograph is scaled smoothly.
#include "test_support.h"

#include "TTrackBar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

qreal scale()
{
    return qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
}

QPoint device(QPointF p)
{
    return (p * scale()).toPoint();
}

// Aligned 2 x 2 blocks of a grab that are not one colour: an image scaled up 2x by pixel
// repetition has none.
int mixedBlocks(const QImage &shot, const QRect &area)
{
    int mixed = 0;
    for (int y = area.top(); y + 1 <= area.bottom(); y += 2) {
        for (int x = area.left(); x + 1 <= area.right(); x += 2) {
            const QRgb p = shot.pixel(x, y);
            mixed += shot.pixel(x + 1, y) != p || shot.pixel(x, y + 1) != p || shot.pixel(x + 1, y + 1) != p;
        }
    }
    return mixed;
}

using HighDpi = WindowTest;

TEST_F(HighDpi, TheLayoutScalesAsAWhole)
{
    ASSERT_GT(scale(), 1.0) << "run with QT_SCALE_FACTOR";
    TForm1 form;
    showAndWait(form);
    EXPECT_EQ(form.size(), QSize(1015, 753));
    EXPECT_DOUBLE_EQ(form.devicePixelRatioF(), scale());
    EXPECT_EQ(form.TrackBar1->geometry(), toQRect(lumaspruce::kSlider));
    const QImage shot = grabForm(form);
    EXPECT_EQ(shot.size(), (QSizeF(1015, 753) * scale()).toSize());
}

TEST_F(HighDpi, LampsAreCrispWithPureCentresAndVisibleOutlines)
{
    TForm1 form;
    showAndWait(form);
    const QImage shot = grabForm(form);
    for (int k = 1; k <= NeuronCount; ++k) {
        const TShape *shape = lamp(form, k);
        const QRectF circle = shape->circleRect();
        EXPECT_EQ(shot.pixel(device(circle.center())), rgbOf(LampColour(NetworkState.States[k - 1]))) << "Shape" << k;

        // Along the middle row, black outline pixels near both edges of the circle.
        const int y = device(circle.center()).y();
        int left = 0, right = 0;
        for (int x = device(circle.topLeft()).x() - 1; x <= device(circle.topRight()).x() + 2; ++x) {
            if (shot.pixel(x, y) == qRgb(0, 0, 0))
                (x < device(circle.center()).x() ? left : right) += 1;
        }
        EXPECT_GE(left, 1) << "Shape" << k;
        EXPECT_GE(right, 1) << "Shape" << k;
    }
    if (scale() == 2.0) {
        // Drawn at the screen's resolution, not a 17-pixel circle blown up.
        const QRect box66(device(QPointF(344, 432)), device(QPointF(361, 449)));
        EXPECT_GT(mixedBlocks(shot, box66), 4);
    }
}

TEST_F(HighDpi, ThePhotographIsScaledSmoothly)
{
    if (scale() != 2.0)
        GTEST_SKIP() << "checked at 2x, where pixel repetition would show";
    TForm1 form;
    showAndWait(form);
    const QImage shot = grabForm(form);
    const QRect backdrop(device(QPointF(40, 300)), device(QPointF(140, 400)));
    EXPECT_GT(mixedBlocks(shot, backdrop), 2500 / 4) << "more than a quarter of the blocks blend";
}

} // namespace
