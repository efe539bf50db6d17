// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

// TForm1's slider on the page's toolkit: the presses of the main button, which the page's range
// input leaves to it.

#include "TTrackBar.h"
#include "Unit1.h"
#include "case_names.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Presses `y` pixels below the top of the 193-pixel slider, whose 20-pixel thumb travels 173
// pixels: at position 1 it covers 0 to 19, at 10 it covers 173 to 192.
struct PressCase {
    const char *name;
    int from;
    double y;
    bool pages; // false: the press is on the thumb and drags it
    int to;
};

void PrintTo(const PressCase &c, std::ostream *os)
{
    *os << c.name;
}

const PressCase kPressCases[] = {
    {"a press above the thumb pages up", 10, 100, true, 8},
    {"a press just above the thumb pages up", 10, 172.9, true, 8},
    {"a press on the thumb's top row drags it", 10, 173, false, 10},
    {"a press on the thumb's bottom row drags it", 10, 192.9, false, 10},
    {"a press below the thumb pages down", 1, 20, true, 3},
    {"a press below a thumb in the middle pages down", 5, 150, true, 7},
    {"a press above the top stops at 1", 2, 0, true, 1},
};

class SliderPresses : public ::testing::TestWithParam<PressCase> {
protected:
    TForm1 form;
};

TEST_P(SliderPresses, PageInTheChannelAndLeaveTheThumbToDrag)
{
    const PressCase &c = GetParam();
    form.TrackBar1->SetPosition(c.from);
    EXPECT_EQ(form.TrackBar1->Press(c.y), c.pages);
    EXPECT_EQ(form.TrackBar1->Position(), c.to);
}

INSTANTIATE_TEST_SUITE_P(Presses, SliderPresses, ::testing::ValuesIn(kPressCases),
                         [](const auto &info) { return caseName(info.param.name); });

} // namespace
