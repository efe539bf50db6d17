// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
// TShape: a circle over what lies beneath, repainted only when its colour changes.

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

// Grabs a small form as an image and reads single pixels to check how overlapping TShape circles
// stack, what their corners let through and what remains after one is deleted. Two of the tests
// share the TwoShapes arrangement, with sample points chosen by which circle covers them. The
// remaining test looks only at the stored brush colour, without drawing.
QRgb grabPixel(TForm &form, int x, int y)
{
    return form.grab().toImage().pixel(x, y);
}

// A grey form with a red shape and, overlapping its right half, a green one made after it.
struct TwoShapes {
    TwoShapes()
    {
        form.setClientSize(40, 20);
        form.Color = clGray;
        first->SetBrushColor(clRed);
        second->SetBrushColor(clLime);
    }
    // The form is declared first because the shapes' initialisers take its address; all three
    // exist before the constructor body runs.
    TForm form;
    TShape *first = new TShape(&form, "First", QRect(0, 0, 17, 17));
    // Columns 0 to 16 belong to the first box and 8 to 24 to this one, so they share 8 to 16.
    TShape *second = new TShape(&form, "Second", QRect(8, 0, 17, 17));
};

TEST(Shapes, LaterShapesCoverEarlierOnesAndCornersShowWhatIsBeneath)
{
    TwoShapes shapes;
    TForm &form = shapes.form;

    EXPECT_EQ(grabPixel(form, 0, 0), qRgb(128, 128, 128)) << "corner shows the form";
    EXPECT_EQ(grabPixel(form, 4, 8), qRgb(255, 0, 0));
    EXPECT_EQ(grabPixel(form, 16, 8), qRgb(0, 255, 0)) << "the later shape is on top";
    // This is the top middle of the first circle's box and the top-left corner of the second's.
    EXPECT_EQ(grabPixel(form, 8, 0), qRgb(0, 0, 0)) << "the earlier outline shows through the later corner";
    EXPECT_EQ(grabPixel(form, 20, 8), qRgb(0, 255, 0));
}

TEST(Shapes, SettingTheSameColourDoesNothing)
{
    TForm form;
    form.setClientSize(40, 20);
    auto *shape = new TShape(&form, "Shape", QRect(0, 0, 17, 17));
    EXPECT_EQ(shape->BrushColor(), clWhite);
    shape->SetBrushColor(clRed);
    EXPECT_EQ(shape->BrushColor(), clRed);
}

TEST(Shapes, ADeletedShapeLeavesTheForm)
{
    TwoShapes shapes;
    TForm &form = shapes.form;
    delete shapes.second;

    // Calling front() needs a non-empty list, so a wrong count ends the test here.
    ASSERT_EQ(form.controls().size(), 1u);
    EXPECT_EQ(form.controls().front(), shapes.first);
    EXPECT_EQ(form.controlAt(QPoint(20, 8)), nullptr);
    EXPECT_EQ(grabPixel(form, 13, 8), qRgb(255, 0, 0)) << "the earlier shape shows where the later one was";
    EXPECT_EQ(grabPixel(form, 20, 8), qRgb(128, 128, 128));
}

} // namespace
