// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

// RunModel, the model that the random-input test steps, against the table of slider keys: so
// the model states the table's rules and no others.

#include "case_names.h"
#include "command_cases.h"

#include <gtest/gtest.h>

namespace {

using namespace commandcases;

class RunModelSliderKeys : public ::testing::TestWithParam<SliderKeyCase> { };

TEST_P(RunModelSliderKeys, MoveTheThumbAsTheTableSays)
{
    const SliderKeyCase &c = GetParam();
    RunModel model;
    model.slider = c.from;
    model.press(c.key);
    EXPECT_EQ(model.slider, c.to);
}

INSTANTIATE_TEST_SUITE_P(Keys, RunModelSliderKeys, ::testing::ValuesIn(kSliderKeyCases),
                         [](const auto &info) { return caseName(info.param.name); });

} // namespace
