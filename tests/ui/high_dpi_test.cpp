// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
// The window at other scales than 1 (run with QT_SCALE_FACTOR set, above and below 1): the
// layout scales as a whole, every lamp shows its state at its centre and rim, the photograph
// shows where it belongs, and above 1 lamps are drawn at the screen's resolution and the
// photograph is scaled smoothly. The pixels are read from what the platform holds for the
// screen, after the repaints of a real run, not from a fresh paint.
#include "test_support.h"

#include "TTimer.h"
#include "TTrackBar.h"
#include "photo_points.h"

#include <QBackingStore>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

qreal scale()
{
    return qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
}

QPoint device(QPointF p)
{
    return QPoint(int(std::floor(p.x() * scale())), int(std::floor(p.y() * scale())));
}

// The window's pixels as the platform holds them for the screen.
QImage onScreen(TForm1 &form)
{
    const auto *store = dynamic_cast<const QImage *>(form.backingStore()->paintDevice());
    return store ? store->convertToFormat(QImage::Format_RGB32) : QImage();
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

void clickControl(TForm1 &form, const lumaspruce::Box &box)
{
    QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(box.left + box.width / 2, box.top + box.height / 2));
}

// A point of lamp k lies within a later lamp's circle, or next to it.
bool coveredByLater(TForm1 &form, int k, QPointF point)
{
    for (int later = k + 1; later <= NeuronCount; ++later) {
        const QRectF other = QRectF(lamp(form, later)->circleRect());
        if (std::hypot(point.x() - other.center().x(), point.y() - other.center().y()) <= other.width() / 2 + 1.5)
            return true;
    }
    return false;
}

// Each lamp's centre, and four points of its rim that no later lamp covers, in the lamp's
// colour; and outline pixels near both sides of its middle row.
void expectLampsShowTheirStates(TForm1 &form, const char *when)
{
    const QImage shot = onScreen(form);
    ASSERT_FALSE(shot.isNull());
    for (int k = 1; k <= NeuronCount; ++k) {
        const TShape *shape = lamp(form, k);
        const QRgb colour = rgbOf(LampColour(NetworkState.States[k - 1]));
        const QRectF circle = QRectF(shape->circleRect());
        const QPointF centre = circle.center();
        EXPECT_EQ(shot.pixel(device(centre)), colour) << when << ": centre of Shape" << k;

        const qreal rim = circle.width() / 2 * 0.6;
        for (const QPointF direction : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)}) {
            const QPointF point = centre + direction * rim;
            const bool covered = coveredByLater(form, k, point);
            if (!covered) {
                EXPECT_EQ(shot.pixel(device(point)), colour)
                    << when << ": rim of Shape" << k << " at " << point.x() << "," << point.y();
            }
        }

        // The outline on each side of the middle row, where no later lamp lies over it.
        const int y = device(centre).y();
        int left = 0, right = 0;
        for (int x = device(circle.topLeft()).x() - 1; x <= device(circle.topRight()).x() + 2; ++x) {
            if (shot.pixel(x, y) == qRgb(0, 0, 0))
                (x < device(centre).x() ? left : right) += 1;
        }
        const bool leftCovered = coveredByLater(form, k, QPointF(circle.left(), centre.y()));
        const bool rightCovered = coveredByLater(form, k, QPointF(circle.right(), centre.y()));
        if (!leftCovered) {
            EXPECT_GE(left, 1) << when << ": outline left of Shape" << k;
        }
        if (!rightCovered) {
            EXPECT_GE(right, 1) << when << ": outline right of Shape" << k;
        }
    }
}

using HighDpi = WindowTest;

TEST_F(HighDpi, TheLayoutScalesAsAWhole)
{
    TForm1 form;
    showAndWait(form);
    // Where the client area's size in the screen's pixels is not whole, Qt rounds it and may
    // take one pixel more.
    EXPECT_NEAR(form.width(), 1015, 1);
    EXPECT_NEAR(form.height(), 753, 1);
    EXPECT_NEAR(form.devicePixelRatioF(), scale(), 1e-4);
    EXPECT_EQ(form.TrackBar1->geometry(), toQRect(lumaspruce::kSlider));
    const QSize expected = (QSizeF(1015, 753) * scale()).toSize();
    EXPECT_NEAR(onScreen(form).width(), expected.width(), 1);
    EXPECT_NEAR(onScreen(form).height(), expected.height(), 1);
}

TEST_F(HighDpi, LampsShowTheirStatesAfterGenerateAndAfterARun)
{
    TForm1 form;
    showAndWait(form);
    QTest::qWait(20);
    expectLampsShowTheirStates(form, "after the first Generate");

    // A run at 20 ms a step, started and stopped by real clicks on the picture buttons.
    form.TrackBar1->SetPosition(1);
    QSignalSpy repaints(&form, &TForm::repainted);
    clickControl(form, lumaspruce::kButtons[2].box);
    ASSERT_TRUE(QTest::qWaitFor([&] { return repaints.count() >= 12; }, 10000));
    clickControl(form, lumaspruce::kButtons[3].box);
    ASSERT_FALSE(form.Timer1->Enabled());
    QTest::qWait(50);
    expectLampsShowTheirStates(form, "after a run and Stop");
}

TEST_F(HighDpi, ThePhotographShowsAtItsSamplePoints)
{
    TForm1 form;
    showAndWait(form);
    const QImage shot = onScreen(form);
    TJPEGImage picture;
    picture.LoadFromMemory(kBackgroundJpeg, kBackgroundJpegSize, QStringLiteral("background"));
    const QImage &photo = picture.Bitmap();
    // Scaled, a screen pixel blends the photograph's pixels around the point: points where the
    // photograph is smooth (snow and needles are not) are compared with the photograph's mean
    // around them.
    int compared = 0;
    for (const auto &point : lumaspruce::photoPoints()) {
        int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
        long sum[3] = {0, 0, 0};
        int count = 0;
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const QRgb p = photo.pixel(point.x + lumaspruce::kPhotoShiftX + dx, point.y + dy);
                const int channel[3] = {qRed(p), qGreen(p), qBlue(p)};
                for (int c = 0; c < 3; ++c) {
                    sum[c] += channel[c];
                    low[c] = std::min(low[c], channel[c]);
                    high[c] = std::max(high[c], channel[c]);
                }
                ++count;
            }
        }
        if (high[0] - low[0] > 24 || high[1] - low[1] > 24 || high[2] - low[2] > 24)
            continue;
        const QRgb shown = shot.pixel(device(QPointF(point.x + 0.5, point.y + 0.5)));
        const int distance = std::abs(qRed(shown) - int(sum[0] / count)) +
                             std::abs(qGreen(shown) - int(sum[1] / count)) +
                             std::abs(qBlue(shown) - int(sum[2] / count));
        EXPECT_LE(distance, 30) << "photograph at " << point.x << "," << point.y;
        ++compared;
    }
    EXPECT_GT(compared, 20);
}

TEST_F(HighDpi, LampsAreDrawnAtTheScreensResolution)
{
    if (scale() != 2.0)
        GTEST_SKIP() << "checked at 2x, where pixel repetition would show";
    TForm1 form;
    showAndWait(form);
    const QImage shot = grabForm(form);
    // Drawn at the screen's resolution, not a 17-pixel circle blown up.
    const QRect box66(device(QPointF(344, 432)), device(QPointF(361, 449)));
    EXPECT_GT(mixedBlocks(shot, box66), 4);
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
