// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// RadioGroup1 on the window: its items and their selection.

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

using ModeGroup = WindowTest;

TEST_F(ModeGroup, ClickingAnItemSelectsIt)
{
    TForm1 form;
    showAndWait(form);
    // The group starts on Random, so the click on Hopefield below is a real change of selection.
    EXPECT_EQ(form.RadioGroup1->ItemIndex(), kRandom);
    EXPECT_EQ(form.RadioGroup1->geometry(), toQRect(lumaspruce::kModeGroup));
    EXPECT_EQ(form.RadioGroup1->geometry(), QRect(136, 80, 81, 57)) << "the layout table's figure";
    // The same index picks the button and its entry in kModeItems, so the two must keep the same
    // order.
    for (int index : {kHopefield, kRandom}) {
        EXPECT_EQ(form.RadioGroup1->button(index)->text(), kModeItems[index].caption);
        EXPECT_EQ(form.RadioGroup1->button(index)->geometry(), toQRect(kModeItems[index].box));
    }
    QRadioButton *hopefield = form.RadioGroup1->button(kHopefield);
    QRadioButton *random = form.RadioGroup1->button(kRandom);
    EXPECT_EQ(hopefield->text(), "Hopefield");
    EXPECT_EQ(random->text(), "Random");

    // Without a position, mouseClick hits the middle of the button.
    QTest::mouseClick(hopefield, Qt::LeftButton);
    EXPECT_EQ(form.RadioGroup1->ItemIndex(), kHopefield);
    QTest::mouseClick(random, Qt::LeftButton);
    EXPECT_EQ(form.RadioGroup1->ItemIndex(), kRandom);

    // Second in the focus order, after the slider.
    form.TrackBar1->setFocus();
    // Tab enters a group of radio buttons at the checked one. Random gets the focus because the
    // last click selected it, although Hopefield has the lower index.
    QTest::keyClick(&form, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), random);

    const QImage shot = grabForm(form);
    // With the group at (136, 80) the sample is pixel (176, 83), close below the top edge.
    EXPECT_EQ(shot.pixel(lumaspruce::kModeGroup.left + 40, lumaspruce::kModeGroup.top + 3), qRgb(128, 128, 128))
        << "grey background";
}

} // namespace
