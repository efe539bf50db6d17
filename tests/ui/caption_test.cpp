// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// The captions on the window: their font, text and places.

#include "test_support.h"

#include "LampLayout.h"
#include "TFont.h"
#include "TImage.h"
#include "TJPEGImage.h"
#include "TLabel.h"
#include "TRadioGroup.h"
#include "TTimer.h"
#include "TTrackBar.h"
#include "assets.h"

#include <QElapsedTimer>
#include <QFontInfo>
#include <QRadioButton>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace {

using lumaspruce::kButtons;
using lumaspruce::kModeItems;

using Captions = WindowTest;

// Each caption is checked twice, by what its label reports and by the pixels of one grab of the
// form, since a label can report the right text and place and still be covered.
TEST_F(Captions, AreBoldThirteenPixelTextAtTheirPlaces)
{
    TForm1 form;
    // Labels 1 to 4 are paired with the buttons by index, so a change in the order of kButtons
    // fails the name check below.
    const std::pair<TLabel *, lumaspruce::PanelCaption> captions[] = {{form.Label1, kButtons[0].caption},
                                                                      {form.Label2, kButtons[1].caption},
                                                                      {form.Label3, kButtons[2].caption},
                                                                      {form.Label4, kButtons[3].caption},
                                                                      {form.Label5, lumaspruce::kSpeedCaption}};
    // The loop compares labels with the layout table, so a wrong entry that both share would pass
    // there; these literals pin one caption independently of the table.
    EXPECT_EQ(form.Label5->Caption(), "Speed of ILLUMINATION") << "the layout table's text";
    EXPECT_EQ(form.Label5->BoundsRect().topLeft(), QPoint(792, 8)) << "the layout table's figure";
    // The boxes index this image directly, which needs one image pixel per layout unit, a scale of
    // 1.
    const QImage shot = grabForm(form);
    for (const auto &[label, c] : captions) {
        EXPECT_EQ(label->objectName(), c.name);
        EXPECT_EQ(label->BoundsRect().topLeft(), QPoint(c.left, c.top)) << c.text;
        EXPECT_EQ(label->Caption(), c.text);
        EXPECT_TRUE(label->Font().bold());
        EXPECT_EQ(label->Font().pixelSize(), 13);
        // In the window's own font, on every platform (Windows' font engine included), each
        // caption takes its box in the layout, within 2 pixels.
        EXPECT_EQ(QFontInfo(label->Font()).family(), kCarriedFamily) << c.text;
        EXPECT_LE(std::abs(label->BoundsRect().width() - c.width), 2) << c.text;
        EXPECT_LE(std::abs(label->BoundsRect().height() - c.height), 2) << c.text;
        // Counts pixels with a grey value of 0 to 39; each comparison adds 0 or 1.
        int dark = 0;
        const QRect box = label->BoundsRect();
        // QRect's bottom() and right() lie inside the box, hence <=: top 8 and height 16 end at
        // row 23.
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                dark += qGray(shot.pixel(x, y)) < 40;
        EXPECT_GT(dark, 20) << c.text << " is drawn";
    }
    // right() is the caption's last column, so a slider at x = 900 allows at most 899.
    EXPECT_LT(form.Label5->BoundsRect().right(), form.TrackBar1->x()) << "not hidden by the slider";
}

} // namespace
