// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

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

// Tests the main window by building a TForm1, grabbing it as an image and comparing single pixels
// with the decoded photograph or with fixed colours. Lamp states live in NetworkState, outside the
// form, so a test that sets them by hand calls RefreshLamps before it grabs. Tests that depend on
// activation or paint events show the window first and watch it through event filters, while the
// last test decodes the built-in pictures with no window at all.
QImage photograph()
{
    static TJPEGImage picture;
    // The picture is static, so only the first call loads the bytes; later calls find it filled
    // and return the same bitmap.
    if (picture.Empty())
        picture.LoadFromMemory(kBackgroundJpeg, kBackgroundJpegSize, QStringLiteral("background"));
    return picture.Bitmap();
}

using MainWindow = WindowTest;
using Lamps = WindowTest;
using Activation = WindowTest;

TEST_F(MainWindow, HasItsCaptionSizeAndFixedBorder)
{
    TForm1 form;
    EXPECT_EQ(form.objectName(), "Form1");
    EXPECT_EQ(form.windowTitle(), "Lumaspruce");
    EXPECT_EQ(form.size(), QSize(1015, 753));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_EQ(form.pos(), QPoint(0, 1));
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(form.font().pixelSize(), 11);
}

TEST_F(MainWindow, CreatesEveryControlByName)
{
    TForm1 form;
    QStringList names = {"Image1", "Image2", "Image3", "Image4",    "Image5",      "Label1", "Label2",
                         "Label3", "Label4", "Label5", "TrackBar1", "RadioGroup1", "Timer1"};
    // Shape names count from 1, so the last one is Shape followed by NeuronCount itself.
    for (int k = 1; k <= NeuronCount; ++k)
        names << QStringLiteral("Shape%1").arg(k);
    for (const QString &name : names)
        EXPECT_NE(form.findChild<QObject *>(name), nullptr) << name.toStdString();

    const auto *image1 = form.findChild<TImage *>("Image1");
    // The box starts 8 pixels left of the client area, which is why the pixel tests add 8 to x
    // when they look up the photograph: client x 0 shows column 8, and client x 1014 shows column
    // 1022.
    EXPECT_EQ(image1->BoundsRect(), QRect(-8, 0, 1025, 753));
    for (const auto &box : lumaspruce::kLamps)
        EXPECT_EQ(lamp(form, box.number)->BoundsRect(), QRect(box.left, box.top, box.width, box.height));
    // Written out as literals, so this lamp's box is checked independently of the kLamps table
    // that the loop reads.
    EXPECT_EQ(lamp(form, 20)->BoundsRect(), QRect(649, 288, 15, 17));
}

TEST_F(MainWindow, ShowsThePhotographUnscaledFromTheBoxCorner)
{
    TForm1 form;
    const QImage shot = grabForm(form);
    const QImage photo = photograph();
    // Away from lamps and controls: client x shows photograph column x + 8.
    for (const QPoint p : {QPoint(0, 200), QPoint(300, 700), QPoint(1014, 752), QPoint(800, 300), QPoint(100, 600)})
        EXPECT_EQ(shot.pixel(p), photo.pixel(p.x() + 8, p.y())) << p.x() << "," << p.y();
}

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
    for (int k = 1; k <= NeuronCount; ++k) {
        // Lamps count from 1 and states from 0: Shape1 reads state 0, which holds 1, and is lime;
        // Shape2 holds -1 and Shape3 holds 0, both red; Shape4 is lime again.
        const QRgb expected = (k - 1) % 3 == 0 ? qRgb(0, 255, 0) : qRgb(255, 0, 0);
        EXPECT_EQ(shot.pixel(lampCentre(lamp(form, k))), expected) << "Shape" << k;
        EXPECT_EQ(lamp(form, k)->BrushColor(), LampColour(NetworkState.States[k - 1]));
    }
    EXPECT_EQ(LampColour(1), clLime);
    EXPECT_EQ(LampColour(-1), clRed);
    EXPECT_EQ(LampColour(0), clRed);
    // A 2 is red too, so lime means exactly 1 and not just any positive state.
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
    int checked = 0;
    for (int k = 1; k <= NeuronCount; ++k) {
        const QRect box = lamp(form, k)->BoundsRect();
        // QRect's corners are the last pixels inside the box, so each point belongs to the lamp's
        // box but lies outside its circle.
        for (const QPoint corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
            bool free = true;
            // A corner counts as free only if no other lamp's whole box contains it. This also
            // drops corners that another circle would leave uncovered, but it never compares a
            // pixel that a neighbour may have painted.
            for (int other = 1; other <= NeuronCount; ++other)
                free = free && (other == k || !lamp(form, other)->BoundsRect().contains(corner));
            if (!free)
                continue;
            ++checked;
            EXPECT_EQ(shot.pixel(corner), photo.pixel(corner.x() + 8, corner.y())) << "Shape" << k;
        }
    }
    // Without a minimum count, the test would pass with nothing compared if every corner were
    // skipped.
    EXPECT_GT(checked, 100);
}

// Scans one row or column of a grab for the black outline.
std::vector<int> blackAlong(const QImage &shot, QPoint from, QPoint step, int count)
{
    // The hits are offsets from the starting point, not image coordinates, so a circle that
    // touches both ends of a 17-pixel scan gives 0 and 16.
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
    // With every lamp red, the only pure black expected along a scan is the outline.
    for (auto &s : NetworkState.States)
        s = -1;
    form.RefreshLamps();
    const QImage shot = grabForm(form);

    // Shape66 has no neighbour: a 17-pixel circle touching all four sides of its box.
    const QRect box66(344, 432, 17, 17);
    // Row 440 is 432 + 8, the middle of the box. Exactly two hits mean that the outline is one
    // pixel thick on each side.
    EXPECT_EQ(blackAlong(shot, QPoint(344, 440), QPoint(1, 0), 17), (std::vector<int> {0, 16}));
    EXPECT_EQ(blackAlong(shot, QPoint(352, 432), QPoint(0, 1), 17), (std::vector<int> {0, 16}));
    EXPECT_EQ(shot.pixel(352, 440), qRgb(255, 0, 0));

    // Shape20: 15 across, flush left, one pixel below the top of its 15 x 17 box.
    EXPECT_EQ(blackAlong(shot, QPoint(649, 296), QPoint(1, 0), 15), (std::vector<int> {0, 14}));
    // The spare height is 17 - 15 = 2, split evenly, so the circle covers rows 289 to 303 and
    // leaves rows 288 and 304 to the photograph.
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
            return false;
        }
    } recorder;
    // Installed only after the window is shown, so the paints of its first appearance are not
    // recorded.
    form.installEventFilter(&recorder);

    form.RefreshLamps(); // nothing changed since activation drew the network
    QTest::qWait(50);
    EXPECT_TRUE(recorder.regions.empty());

    // Index 16 is Shape17 and index 41 is Shape42. Negating swaps 1 and -1, so both lamps change
    // colour.
    NetworkState.States[16] = -NetworkState.States[16];
    NetworkState.States[41] = -NetworkState.States[41];
    form.RefreshLamps();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.regions.empty(); }));
    // The extra wait gives a second paint time to arrive, so the count below proves that both
    // lamps share one paint event.
    QTest::qWait(20);
    ASSERT_EQ(recorder.regions.size(), 1u);
    // The region must be the two boxes themselves; one rectangle bounding both would fail.
    EXPECT_EQ(recorder.regions[0], QRegion(lamp(form, 17)->BoundsRect()) + lamp(form, 42)->BoundsRect());
    form.removeEventFilter(&recorder);
}

TEST_F(Activation, GeneratesOnceAndTheFirstPaintAlreadyShowsIt)
{
    // Set before the window is shown, because activation reads the clock; the same number seeds
    // the expected network below.
    clockNow = 45'296'789;
    TForm1 form;

    // What the lamps hold when the window is painted for the first time.
    struct FirstPaint : QObject {
        TForm1 *form;
        std::vector<TColor> colours;
        bool eventFilter(QObject *, QEvent *e) override
        {
            // A filter runs before the form handles the event, so these are the colours the first
            // paint is about to use. Once filled, the list ignores later paints.
            if (e->type() == QEvent::Paint && colours.empty()) {
                for (int k = 1; k <= NeuronCount; ++k)
                    colours.push_back(lamp(*form, k)->BrushColor());
            }
            return false;
        }
    } firstPaint;
    firstPaint.form = &form;
    form.installEventFilter(&firstPaint);
    showAndWait(form);
    form.removeEventFilter(&firstPaint);

    EXPECT_EQ(clockReads, 1);
    TNetworkState expected {};
    RandomSource seeded(45'296'789);
    DrawNetwork(expected, seeded);
    // A byte-for-byte comparison covers the whole network, not just the states that the lamps
    // show.
    EXPECT_EQ(std::memcmp(&NetworkState, &expected, sizeof expected), 0);
    ASSERT_EQ(firstPaint.colours.size(), std::size_t(NeuronCount));
    for (int k = 1; k <= NeuronCount; ++k)
        EXPECT_EQ(firstPaint.colours[k - 1], LampColour(expected.States[k - 1])) << "Shape" << k;

    // Another window taking the focus and giving it back, and a minimise and restore, do
    // not generate again.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.showMinimized();
    QTest::qWait(20);
    form.showNormal();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(clockReads, 1);
}

TEST_F(Activation, StopsTheTimer)
{
    TForm1 form;
    // Switched on by hand first, so that finding it off afterwards shows that activation stopped
    // it.
    form.Timer1->SetEnabled(true);
    showAndWait(form);
    EXPECT_FALSE(form.Timer1->Enabled());
}

TEST(Pictures, BuiltInPicturesHaveTheirSizesAndColours)
{
    TJPEGImage background;
    background.LoadFromMemory(kBackgroundJpeg, kBackgroundJpegSize, QStringLiteral("background"));
    TJPEGImage icon;
    icon.LoadFromMemory(kButtonJpeg, kButtonJpegSize, QStringLiteral("button"));

    EXPECT_EQ(QSize(background.Width(), background.Height()), QSize(1024, 768));
    EXPECT_EQ(background.Components(), 3);
    EXPECT_EQ(QSize(icon.Width(), icon.Height()), QSize(50, 48));
    EXPECT_EQ(icon.Components(), 3);
    // Must stay ahead of the Bitmap call, which decodes the pixels; the sizes and component counts
    // above are available without that.
    EXPECT_FALSE(background.Decoded()) << "pixels are decoded on first use, not on load";

    const QImage photo = background.Bitmap();
    ASSERT_EQ(photo.size(), QSize(1024, 768));
    EXPECT_FALSE(background.Failed());
    // The backdrop in the top-left corner is mid grey; a bead under Shape66's centre is red.
    const QColor backdrop = photo.pixelColor(20, 20);
    EXPECT_NEAR(backdrop.red(), 128, 40);
    EXPECT_NEAR(backdrop.red(), backdrop.blue(), 12);
    // Box left 344, plus 8 to the circle's centre, plus 8 for the photograph's offset gives column
    // 360; the row is 440.
    const QColor bead = photo.pixelColor(344 + 8 + 8, 432 + 8);
    EXPECT_GT(bead.red(), bead.green() + 60);

    const QImage button = icon.Bitmap();
    EXPECT_GT(qGray(button.pixel(0, 0)), 240) << "white ground";
    // The middle of the 50 x 48 picture.
    const QColor crown = button.pixelColor(25, 24);
    EXPECT_GT(crown.green(), crown.red() + 40);
    EXPECT_GT(crown.green(), crown.blue() + 40);
}

} // namespace
