// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

// TForm1's slider on the page's toolkit: its keys, the table the desktop slider plays too.

#include "TTrackBar.h"
#include "Unit1.h"
#include "case_names.h"
#include "command_cases.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace commandcases;

// The page's script delivers the arrows as lines, up and left towards the top.
TTrackBar::Key pageKey(SliderKeyCase::Key key)
{
    switch (key) {
    case SliderKeyCase::Up:
    case SliderKeyCase::Left: return TTrackBar::Key::LineUp;
    case SliderKeyCase::Down:
    case SliderKeyCase::Right: return TTrackBar::Key::LineDown;
    case SliderKeyCase::PageUp: return TTrackBar::Key::PageUp;
    case SliderKeyCase::PageDown: return TTrackBar::Key::PageDown;
    case SliderKeyCase::Home: return TTrackBar::Key::Home;
    case SliderKeyCase::End: return TTrackBar::Key::End;
    }
    return TTrackBar::Key::LineUp;
}

class SliderKeys : public ::testing::TestWithParam<SliderKeyCase> {
protected:
    TForm1 form;
};

TEST_P(SliderKeys, MoveTheThumb)
{
    const SliderKeyCase &c = GetParam();
    ASSERT_EQ(form.ActiveControl(), form.TrackBar1) << "the slider is first in the focus order";
    form.TrackBar1->SetPosition(c.from);
    form.TrackBar1->KeyDown(pageKey(c.key));
    EXPECT_EQ(form.TrackBar1->Position(), c.to);
}

INSTANTIATE_TEST_SUITE_P(Keys, SliderKeys, ::testing::ValuesIn(kSliderKeyCases),
                         [](const auto &info) { return caseName(info.param.name); });

} // namespace
