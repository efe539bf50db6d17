// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// The picture buttons on the window: their clicks and their icons.

#include "test_support.h"

#include "LampLayout.h"
#include "TImage.h"
#include "TJPEGImage.h"
#include "TLabel.h"
#include "TRadioGroup.h"
#include "TTimer.h"
#include "TTrackBar.h"
#include "assets.h"
#include "command_cases.h"

#include <QElapsedTimer>
#include <QRadioButton>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace {

using lumaspruce::kButtons;
using lumaspruce::kModeItems;

using commandcases::kHopefield;
using commandcases::kRandom;

using PictureButtons = WindowTest;

// A point `dx`, `dy` pixels into a button's box.
QPoint into(const lumaspruce::PanelButton &button, int dx, int dy)
{
    // The result is in window coordinates, because the tests send their mouse events to the form
    // and not to the picture.
    return QPoint(button.box.left + dx, button.box.top + dy);
}

TEST_F(PictureButtons, RunTheirCommandOnAReleaseInside)
{
    // Takes the four entries in table order; reordering the table would send the clicks below to
    // other commands.
    const auto &[generate, next, automatically, stop] = kButtons;
    TForm1 form;
    showAndWait(form);
    // The baseline comes after activation, which reads the clock itself.
    const int afterActivation = clockReads;
    const QPoint generateMiddle = into(generate, 24, 24);
    QTest::mousePress(&form, Qt::LeftButton, {}, generateMiddle);
    // The release lies outside the pressed picture, so it must end the press without running the
    // command.
    QTest::mouseRelease(&form, Qt::LeftButton, {}, generateMiddle + QPoint(100, 100));
    EXPECT_EQ(clockReads, afterActivation) << "released outside: nothing runs";
    QTest::mouseClick(&form, Qt::LeftButton, {}, generateMiddle);
    // Exactly one more read: the abandoned press before it must not be made up for by this click.
    EXPECT_EQ(clockReads, afterActivation + 1);

    // Chosen before the run starts, so that neither the run nor the single step below replaces the
    // network with a random one.
    form.RadioGroup1->SetItemIndex(kHopefield);
    QTest::mouseClick(&form, Qt::LeftButton, {}, into(automatically, 10, 10));
    EXPECT_TRUE(form.Timer1->Enabled());
    QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(stop.box.right(), stop.box.bottom())); // its last pixel
    EXPECT_FALSE(form.Timer1->Enabled());

    // The run is stopped by now, so nothing but the next click can change the network after this
    // copy.
    const auto before = std::make_unique<TNetworkState>(NetworkState);
    QTest::mouseClick(&form, Qt::LeftButton, {}, into(next, 1, 1));
    // Repeats on the copy what the click did to the network: one sweep by columns.
    SweepColumns(*before);
    EXPECT_TRUE(sameNetwork(NetworkState, *before));
    for (const auto &button : kButtons)
        EXPECT_EQ(form.findChild<TImage *>(button.name)->Cursor, crHandPoint) << button.name;
}

TEST_F(PictureButtons, ShowTheIconStretchedOrCutAsTheirBoxesSay)
{
    TForm1 form;
    const QImage shot = grabForm(form);
    TJPEGImage icon;
    icon.LoadFromMemory(kButtonJpeg, kButtonJpegSize, "button");
    // The reference pixels come from the same decoder as the ones on the window, which allows an
    // exact comparison.
    const QImage iconPixels = icon.Bitmap();
    TJPEGImage background;
    background.LoadFromMemory(kBackgroundJpeg, kBackgroundJpegSize, "background");
    const QImage photo = background.Bitmap();

    for (const auto &button : kButtons) {
        EXPECT_EQ(form.findChild<TImage *>(button.name)->BoundsRect(), toQRect(button.box)) << button.name;
        EXPECT_EQ(form.findChild<TImage *>(button.name)->Stretch(), button.stretch) << button.name;
        // A stretched icon is resampled and has no pixel-for-pixel counterpart; its corner is
        // tested separately below.
        if (button.stretch)
            continue;
        const int left = button.box.left, top = button.box.top;
        // Offset 48 is the box's last column, still covered by the icon. The rows stop before 48,
        // where the icon has ended.
        for (int y = 0; y < 48; y += 7)
            EXPECT_EQ(shot.pixel(left + 48, top + y), iconPixels.pixel(48, y)) << "column 48 is the icon's";
        // Below the icon's last row the photograph shows through. A box at window column x lies
        // over photograph column x + kPhotoShiftX.
        for (int x = 0; x < 49; x += 6)
            EXPECT_EQ(shot.pixel(left + x, top + 48), photo.pixel(left + x + lumaspruce::kPhotoShiftX, top + 48))
                << "bottom row shows the photo";
    }
    EXPECT_EQ(form.Image2->BoundsRect(), QRect(8, 8, 49, 49)) << "the layout table's figure";
    EXPECT_TRUE(form.Image2->Stretch());
    // Guards the loop above against skipping everything: if these were stretched, no icon pixel
    // would have been compared.
    for (const char *name : {"Image3", "Image4", "Image5"})
        EXPECT_FALSE(form.findChild<TImage *>(name)->Stretch()) << name;
    // Stretched: the icon's white ground reaches the box's bottom-right corner.
    EXPECT_GT(qGray(shot.pixel(form.Image2->BoundsRect().bottomRight())), 230);
}

} // namespace
