// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

// TForm1's slider on the page's toolkit: where it starts and its range.

#include "TTrackBar.h"
#include "Unit1.h"

#include <gtest/gtest.h>

namespace {

class Slider : public ::testing::Test {
protected:
    TForm1 form;
};

TEST_F(Slider, StartsAtTheBottomAndKeepsToItsRange)
{
    EXPECT_EQ(form.TrackBar1->Position(), 10);
    form.TrackBar1->SetPosition(0);
    EXPECT_EQ(form.TrackBar1->Position(), 1);
    form.TrackBar1->SetPosition(11);
    EXPECT_EQ(form.TrackBar1->Position(), 10);
}

} // namespace
