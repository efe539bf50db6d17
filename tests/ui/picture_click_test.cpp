// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
// TImage as a picture button: which presses and releases click it.

#include "TForm.h"
#include "TImage.h"
#include "TJPEGImage.h"
#include "TShape.h"
#include "TTimer.h"
#include "TTrackBar.h"
#include "assets.h"
#include "case_names.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QStyle>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

namespace {

// Clicks on picture controls: a left press and release inside the same picture.
struct ClickCase {
    // Names the case in failure messages and in the printed parameter.
    const char *name;
    QPoint press;
    QPoint release;
    Qt::MouseButton button;
    // Clicks expected on the smaller picture, which covers part of the one beneath.
    int expectedClicks;
    int expectedUnderneath; // the picture beneath, which fills the whole window
};

// GoogleTest finds this by argument type and prints the name; otherwise it would show the case as
// raw bytes.
void PrintTo(const ClickCase &c, std::ostream *os)
{
    *os << c.name;
}

// A plain TEST_F uses this fixture too. It has no parameter, so it must not call GetParam().
class PictureClicks : public ::testing::TestWithParam<ClickCase> { };

TEST_P(PictureClicks, CountOnlyReleasesInsideThePressedPicture)
{
    const ClickCase &c = GetParam();
    TForm form;
    form.setClientSize(200, 100);
    TJPEGImage icon;
    icon.LoadFromMemory(kButtonJpeg, kButtonJpegSize, "button");
    auto *underneath = new TImage(&form, "Under", QRect(0, 0, 200, 100), &icon);
    // Created second, so it lies above the other picture and takes the presses where both boxes
    // cover the point.
    auto *button = new TImage(&form, "Button", QRect(10, 10, 49, 49), &icon);
    int clicks = 0, underneathClicks = 0;
    button->OnClick = [&] { ++clicks; };
    underneath->OnClick = [&] { ++underneathClicks; };

    QTest::mousePress(&form, c.button, {}, c.press);
    // The pointer moves before the release, as in a real drag, so leaving the picture with the
    // button held is covered too.
    QTest::mouseMove(&form, c.release);
    QTest::mouseRelease(&form, c.button, {}, c.release);
    EXPECT_EQ(clicks, c.expectedClicks) << c.name;
    EXPECT_EQ(underneathClicks, c.expectedUnderneath) << c.name;
}

// The box starts at 10 and is 49 wide, so 58 is its last pixel and 59 belongs to the picture
// beneath. The pressed picture decides: a press at (100, 80) released at (20, 20) clicks the one
// beneath, whose box holds both points, even though the button covers the second. A press on the
// button released outside clicks neither.
INSTANTIATE_TEST_SUITE_P(Cases, PictureClicks,
                         ::testing::Values(ClickCase {"inside", {20, 20}, {30, 30}, Qt::LeftButton, 1, 0},
                                           ClickCase {"on the last pixel", {58, 58}, {58, 58}, Qt::LeftButton, 1, 0},
                                           ClickCase {"released outside", {20, 20}, {100, 80}, Qt::LeftButton, 0, 0},
                                           ClickCase {"pressed outside", {100, 80}, {20, 20}, Qt::LeftButton, 0, 1},
                                           ClickCase {"just past the box", {59, 59}, {59, 59}, Qt::LeftButton, 0, 1},
                                           ClickCase {"right button", {20, 20}, {20, 20}, Qt::RightButton, 0, 0},
                                           ClickCase {"middle button", {20, 20}, {20, 20}, Qt::MiddleButton, 0, 0}),
                         CaseName());

TEST_F(PictureClicks, ADoubleClickRunsTheCommandOnce)
{
    TForm form;
    form.setClientSize(100, 100);
    TJPEGImage icon;
    icon.LoadFromMemory(kButtonJpeg, kButtonJpegSize, "button");
    auto *button = new TImage(&form, "Button", QRect(10, 10, 49, 49), &icon);
    button->Cursor = crHandPoint;
    int clicks = 0;
    button->OnClick = [&] { ++clicks; };
    // Qt delivers a double-click as press, release, press, double-click, release.
    const QPoint at(20, 20);
    QTest::mousePress(&form, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&form, Qt::LeftButton, {}, at);
    QTest::mousePress(&form, Qt::LeftButton, {}, at);
    // Built by hand so that it follows the second press directly, with no release between them.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, form.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &doubleClick);
    QTest::mouseRelease(&form, Qt::LeftButton, {}, at);
    // The first press and release make the one click. The second press and the last release would
    // make another if the double-click between them did not cancel it.
    EXPECT_EQ(clicks, 1);

    auto moveTo = [&](QPoint p) {
        // No button is held, so this is plain hovering.
        QMouseEvent move(QEvent::MouseMove, p, form.mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&form, &move);
    };
    moveTo(QPoint(20, 20));
    // The cursor is read from the form: it takes the picture's cursor while the pointer is over
    // the box, and must return to the arrow at (80, 80), outside it.
    EXPECT_EQ(form.cursor().shape(), Qt::PointingHandCursor);
    moveTo(QPoint(80, 80));
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);
}

} // namespace
