// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// TForm1 as a window: its caption, size, border, controls and photograph.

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

using MainWindow = WindowTest;

TEST_F(MainWindow, HasItsCaptionSizeAndFixedBorder)
{
    TForm1 form;
    EXPECT_EQ(form.objectName(), "Form1");
    EXPECT_EQ(form.windowTitle(), "Lumaspruce");
    EXPECT_EQ(form.size(), QSize(1015, 753));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_EQ(form.pos(), QPoint(0, 1));
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);
    // QFont gives -1 here for a font set in points, so this also proves that the size was set in
    // pixels.
    EXPECT_EQ(form.font().pixelSize(), 11);
}

TEST_F(MainWindow, CreatesEveryControlByName)
{
    TForm1 form;
    QStringList names = {"Image1", "Image2", "Image3", "Image4",    "Image5",      "Label1", "Label2",
                         "Label3", "Label4", "Label5", "TrackBar1", "RadioGroup1", "Timer1"};
    for (int k = 1; k <= NeuronCount; ++k)
        names << QStringLiteral("Shape%1").arg(k);
    // findChild searches the whole tree below the form, so a control may sit inside another one. A
    // missing name does not end the loop, and each one is reported.
    for (const QString &name : names)
        EXPECT_NE(form.findChild<QObject *>(name), nullptr) << name.toStdString();

    const auto *image1 = form.findChild<TImage *>("Image1");
    // From -8, 1025 columns reach window column 1016, which covers the 1015-pixel window to its
    // right edge.
    EXPECT_EQ(image1->BoundsRect(), QRect(-8, 0, 1025, 753));
    for (const auto &box : lumaspruce::kLamps)
        EXPECT_EQ(lamp(form, box.number)->BoundsRect(), QRect(box.left, box.top, box.width, box.height));
    // A figure written out by hand, since the loop above would also pass if the table and the form
    // were wrong in the same way.
    EXPECT_EQ(lamp(form, 20)->BoundsRect(), QRect(649, 288, 15, 17));
}

TEST_F(MainWindow, ShowsThePhotographUnscaledFromTheBoxCorner)
{
    TForm1 form;
    // The points include the window's last pixel, (1014, 752), which shows photograph column 1022.
    const QImage shot = grabForm(form);
    const QImage photo = photograph();
    // Away from lamps and controls: client x shows photograph column x + 8.
    for (const QPoint p : {QPoint(0, 200), QPoint(300, 700), QPoint(1014, 752), QPoint(800, 300), QPoint(100, 600)})
        EXPECT_EQ(shot.pixel(p), photo.pixel(p.x() + 8, p.y())) << p.x() << "," << p.y();
}

} // namespace
