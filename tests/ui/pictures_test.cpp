// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// The built-in pictures.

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

// Loads the two built-in JPEGs and checks their sizes and component counts, then decodes them and
// samples a few pixels for colour. The check that the background is still undecoded has to come
// before its first Bitmap call, which does the decoding. Colours are tested as ranges and
// differences rather than exact values.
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
    EXPECT_FALSE(background.Decoded()) << "pixels are decoded on first use, not on load";

    const QImage photo = background.Bitmap();
    // Stops here on a wrong size, as the samples below could then read outside the image or at the
    // wrong place.
    ASSERT_EQ(photo.size(), QSize(1024, 768));
    EXPECT_FALSE(background.Failed());
    // The backdrop in the top-left corner is mid grey; a bead under Shape66's centre is red.
    const QColor backdrop = photo.pixelColor(20, 20);
    // Red may lie from 88 to 168, and blue within 12 of it, which keeps the tint close to neutral.
    EXPECT_NEAR(backdrop.red(), 128, 40);
    EXPECT_NEAR(backdrop.red(), backdrop.blue(), 12);
    const QColor bead = photo.pixelColor(344 + 8 + 8, 432 + 8);
    EXPECT_GT(bead.red(), bead.green() + 60);

    const QImage button = icon.Bitmap();
    EXPECT_GT(qGray(button.pixel(0, 0)), 240) << "white ground";
    const QColor crown = button.pixelColor(25, 24);
    EXPECT_GT(crown.green(), crown.red() + 40);
    EXPECT_GT(crown.green(), crown.blue() + 40);
}

} // namespace
