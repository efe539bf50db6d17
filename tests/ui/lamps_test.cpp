// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// The 100 lamps on the window: their colours, circles and repaints.

#include "test_support.h"

#include "LampLayout.h"
#include "TImage.h"
#include "TJPEGImage.h"
#include "TLabel.h"
#include "TRadioGroup.h"
#include "TTimer.h"
#include "TTrackBar.h"
#include "assets.h"

#include <QPaintEvent>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Lamps = WindowTest;

// The form is neither shown nor refreshed here. Showing it activates it, and activation draws the
// network, so the lamps would no longer be white.
TEST_F(Lamps, AreWhiteUntilTheFirstRefresh)
{
    TForm1 form;
    const QImage shot = grabForm(form);
    for (int k = 1; k <= NeuronCount; ++k)
        EXPECT_EQ(shot.pixel(lampCentre(lamp(form, k))), qRgb(255, 255, 255)) << "Shape" << k;
}

TEST_F(Lamps, ShowLampColourOfEachStateAfterARefresh)
{
    TForm1 form;
    // A state of 0 (a never-generated network) counts as "not 1": red.
    for (int i = 0; i < NeuronCount; ++i)
        NetworkState.States[i] = i % 3 == 0 ? 1 : (i % 3 == 1 ? -1 : 0);
    form.RefreshLamps();
    const QImage shot = grabForm(form);
    // Shape numbers start at 1 and states at 0, so Shape k shows States[k - 1]: Shape1 reads 1 and
    // is green, Shape2 reads -1 and Shape3 reads 0, both red.
    for (int k = 1; k <= NeuronCount; ++k) {
        const QRgb expected = (k - 1) % 3 == 0 ? qRgb(0, 255, 0) : qRgb(255, 0, 0);
        EXPECT_EQ(shot.pixel(lampCentre(lamp(form, k))), expected) << "Shape" << k;
        EXPECT_EQ(lamp(form, k)->BrushColor(), LampColour(NetworkState.States[k - 1]));
    }
    // Only a state of exactly 1 is lime. The 2 shows that the test is for equality, not for a
    // positive sign.
    EXPECT_EQ(LampColour(1), clLime);
    EXPECT_EQ(LampColour(-1), clRed);
    EXPECT_EQ(LampColour(0), clRed);
    EXPECT_EQ(LampColour(2), clRed);
}

TEST_F(Lamps, CornersShowThePhotographWhereNoOtherLampLies)
{
    TForm1 form;
    for (auto &s : NetworkState.States)
        s = 1;
    form.RefreshLamps();
    const QImage shot = grabForm(form);
    const QImage photo = photograph();
    // Counts the corners really compared, so that the test cannot pass because every corner was
    // skipped as covered.
    int checked = 0;
    for (int k = 1; k <= NeuronCount; ++k) {
        const QRect box = lamp(form, k)->BoundsRect();
        for (const QPoint corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
            // Lamp boxes may overlap, and a neighbour's circle could then cover this corner. Any
            // corner inside another box is left out, even if that circle would miss it.
            bool free = true;
            for (int other = 1; other <= NeuronCount; ++other)
                free = free && (other == k || !lamp(form, other)->BoundsRect().contains(corner));
            if (!free)
                continue;
            ++checked;
            // The photograph starts 8 pixels left of the window, so window column 344 shows
            // photograph column 352. Rows are not shifted.
            EXPECT_EQ(shot.pixel(corner), photo.pixel(corner.x() + 8, corner.y())) << "Shape" << k;
        }
    }
    EXPECT_GT(checked, 100);
}

// Scans one row or column of a grab for the black outline.
std::vector<int> blackAlong(const QImage &shot, QPoint from, QPoint step, int count)
{
    // The hits are offsets from `from`, not window coordinates, and only pure black counts: {0,
    // 16} from x = 344 means columns 344 and 360.
    std::vector<int> hits;
    for (int n = 0; n < count; ++n) {
        if (shot.pixel(from + step * n) == qRgb(0, 0, 0))
            hits.push_back(n);
    }
    return hits;
}

TEST_F(Lamps, CirclesFillTheirBoxesShorterSide)
{
    TForm1 form;
    for (auto &s : NetworkState.States)
        s = -1;
    form.RefreshLamps();
    const QImage shot = grabForm(form);

    // Shape66 has no neighbour: a 17-pixel circle touching all four sides of its box.
    const QRect box66(344, 432, 17, 17);
    EXPECT_EQ(blackAlong(shot, QPoint(344, 440), QPoint(1, 0), 17), (std::vector<int> {0, 16}));
    EXPECT_EQ(blackAlong(shot, QPoint(352, 432), QPoint(0, 1), 17), (std::vector<int> {0, 16}));
    EXPECT_EQ(shot.pixel(352, 440), qRgb(255, 0, 0));

    // Shape20: 15 across, flush left, one pixel below the top of its 15 x 17 box.
    EXPECT_EQ(blackAlong(shot, QPoint(649, 296), QPoint(1, 0), 15), (std::vector<int> {0, 14}));
    // A 15-pixel circle in a box 17 high leaves (17 - 15) / 2 = 1 row free at each end. It covers
    // rows 289 to 303, and rows 288 and 304 show the photograph.
    EXPECT_EQ(blackAlong(shot, QPoint(656, 289), QPoint(0, 1), 15), (std::vector<int> {0, 14}));
    const QImage photo = photograph();
    EXPECT_EQ(shot.pixel(656, 304), photo.pixel(656 + 8, 304)) << "bottom row of the box is uncovered";
    EXPECT_EQ(shot.pixel(660, 288), photo.pixel(660 + 8, 288)) << "top row of the box is uncovered";
}

TEST_F(Lamps, ARefreshRepaintsOnlyTheLampsThatChanged)
{
    TForm1 form;
    showAndWait(form);

    struct PaintRecorder : QObject {
        std::vector<QRegion> regions;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                regions.push_back(static_cast<QPaintEvent *>(e)->region());
            // False lets the event go on to the form, which still has to paint.
            return false;
        }
    } recorder;
    // Installed after the form is shown, so the paints of its first appearance are not recorded.
    form.installEventFilter(&recorder);

    form.RefreshLamps(); // nothing changed since activation drew the network
    QTest::qWait(50);
    EXPECT_TRUE(recorder.regions.empty());

    // Negating swaps 1 and -1 and so the colour. Indexes 16 and 41 belong to Shape17 and Shape42.
    NetworkState.States[16] = -NetworkState.States[16];
    NetworkState.States[41] = -NetworkState.States[41];
    form.RefreshLamps();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.regions.empty(); }));
    // Leaves time for a stray second paint to arrive, which the count of one would then catch.
    QTest::qWait(20);
    ASSERT_EQ(recorder.regions.size(), 1u);
    // The region must be exactly the two boxes. One rectangle spanning both would repaint the
    // lamps between them and fail here.
    EXPECT_EQ(recorder.regions[0], QRegion(lamp(form, 17)->BoundsRect()) + lamp(form, 42)->BoundsRect());
    form.removeEventFilter(&recorder);
}

} // namespace
