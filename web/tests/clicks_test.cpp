// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

// Clicks on TForm1's picture buttons as the page delivers them, with the browser's count of
// clicks in a row: the second click of a double-click is the double-click, not a new command.

#include "TImage.h"
#include "Unit1.h"
#include "case_names.h"
#include "program_state.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

struct ClickCase {
    const char *name;
    std::vector<int> counts; // the browser's event.detail of each click on Generate
    int generations;
};

void PrintTo(const ClickCase &c, std::ostream *os)
{
    *os << c.name;
}

const ClickCase kClickCases[] = {
    {"a click generates", {1}, 1},
    {"a key that presses the button generates", {0}, 1},
    {"a double-click generates once", {1, 2}, 1},
    {"a triple-click generates twice", {1, 2, 3}, 2},
    {"two keys generate twice", {0, 0}, 2},
};

class Clicks : public ProgramStateTest, public ::testing::WithParamInterface<ClickCase> { };

TEST_P(Clicks, RunTheCommandOncePerClickNotPerDoubleClick)
{
    const ClickCase &c = GetParam();
    TForm1 form;
    double now = 0;
    for (int count : c.counts)
        form.Click(form.Image2, count, now += 100);
    EXPECT_EQ(clockReads, c.generations);
}

INSTANTIATE_TEST_SUITE_P(Cases, Clicks, ::testing::ValuesIn(kClickCases),
                         [](const auto &info) { return caseName(info.param.name); });

} // namespace
