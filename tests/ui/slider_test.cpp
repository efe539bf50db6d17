// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// TrackBar1 on the window: its range, its box, its presses and its keys (the table's).

#include "test_support.h"

#include "LampLayout.h"
#include "TImage.h"
#include "TJPEGImage.h"
#include "TLabel.h"
#include "TRadioGroup.h"
#include "TTimer.h"
#include "TTrackBar.h"
#include "assets.h"
#include "case_names.h"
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

// The slider's tests, its keys among them from the table of cases.
class Slider : public WindowTest, public ::testing::WithParamInterface<commandcases::SliderKeyCase> { };

// Checks the window's slider through simulated clicks and keys and through its properties as
// built. Each test makes its own TForm1, whose slider starts at 10, its maximum; a left click near
// the top takes it to 8, so smaller values lie upwards. Tests that send input first show the form
// and wait until it is active and painted. The key test runs once for each row of the case table;
// the fixture carries that parameter, but the plain tests have none and must not ask for it.
TEST_F(Slider, LeftClicksInTheChannelPageOtherButtonsDoNothing)
{
    TForm1 form;
    showAndWait(form);
    const QPoint nearTop(form.TrackBar1->width() / 2, 12);
    for (Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton}) {
        QTest::mouseClick(form.TrackBar1, button, {}, nearTop);
        EXPECT_EQ(form.TrackBar1->Position(), 10) << button;
    }
    QTest::mouseClick(form.TrackBar1, Qt::LeftButton, {}, nearTop);
    EXPECT_EQ(form.TrackBar1->Position(), 8);
}

TEST_F(Slider, HasItsRangeAndBox)
{
    TForm1 form;
    // Compared with the layout table and then with plain numbers, so that a change to the table
    // itself is noticed too.
    EXPECT_EQ(form.TrackBar1->geometry(), toQRect(lumaspruce::kSlider));
    EXPECT_EQ(form.TrackBar1->geometry(), QRect(976, 0, 41, 193)) << "the layout table's figure";
    EXPECT_EQ(form.TrackBar1->minimum(), 1);
    EXPECT_EQ(form.TrackBar1->maximum(), 10);
    EXPECT_EQ(form.TrackBar1->Position(), 10);
    EXPECT_EQ(form.TrackBar1->orientation(), Qt::Vertical);
    EXPECT_EQ(form.TrackBar1->SelStart(), 1);
    EXPECT_EQ(form.TrackBar1->SelEnd(), 10);
}

using namespace commandcases;

// The switch has no default, so a compiler can warn of an enumerator left out; a value that
// matches no case ends in Key_unknown.
Qt::Key qtKey(SliderKeyCase::Key key)
{
    switch (key) {
    case SliderKeyCase::Up: return Qt::Key_Up;
    case SliderKeyCase::Down: return Qt::Key_Down;
    case SliderKeyCase::Left: return Qt::Key_Left;
    case SliderKeyCase::Right: return Qt::Key_Right;
    case SliderKeyCase::PageUp: return Qt::Key_PageUp;
    case SliderKeyCase::PageDown: return Qt::Key_PageDown;
    case SliderKeyCase::Home: return Qt::Key_Home;
    case SliderKeyCase::End: return Qt::Key_End;
    }
    return Qt::Key_unknown;
}

TEST_P(Slider, KeysMoveTheThumb)
{
    const SliderKeyCase &c = GetParam();
    TForm1 form;
    showAndWait(form);
    ASSERT_TRUE(form.TrackBar1->hasFocus()) << "the slider is first in the focus order";
    // Set after showing, so that each row starts from its own position whatever the form opened
    // with.
    form.TrackBar1->SetPosition(c.from);
    QTest::keyClick(form.TrackBar1, qtKey(c.key));
    EXPECT_EQ(form.TrackBar1->Position(), c.to);
}

INSTANTIATE_TEST_SUITE_P(Keys, Slider, ::testing::ValuesIn(kSliderKeyCases),
                         [](const auto &info) { return caseName(info.param.name); });

} // namespace
