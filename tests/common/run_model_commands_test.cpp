// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

// RunModel, the model that the random-input test steps, against the table of commands: so the
// model states the table's rules and no others.

#include "case_names.h"
#include "command_cases.h"

#include <gtest/gtest.h>

namespace {

using namespace commandcases;

class RunModelCommands : public ::testing::TestWithParam<CommandCase> { };

TEST_P(RunModelCommands, EndAsTheTableSays)
{
    const CommandCase &c = GetParam();
    RunModel model;
    for (const RunEvent &e : c.events)
        model.play(e);
    EXPECT_EQ(model.engineCalls, c.engineCalls);
    EXPECT_EQ(model.interval, c.interval);
    EXPECT_EQ(model.running, c.countdownFrom != kTimerOff);
}

INSTANTIATE_TEST_SUITE_P(Table, RunModelCommands, ::testing::ValuesIn(kCommandCases),
                         [](const auto &info) { return caseName(info.param.name); });

} // namespace
