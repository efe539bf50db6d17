// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// The checks of command_cases.h's cases that every toolkit's window tests make, with GoogleTest.
#pragma once

#include "command_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace commandcases {

// What every toolkit's window must show after a case: the network is what the case's engine
// calls make of `start`, each generation reading the clock once (first at `firstReading`, as
// replayEngineCalls has it), and every lamp shows it
// (`fill(k)` is Shape<k>'s fill colour, `lampColour` the window's rule); before any call the
// lamps are still `white`.
template <typename Fill, typename LampColourRule>
void expectNetworkAndLamps(std::string_view calls, const TNetworkState &start, std::uint32_t firstReading,
                           int clockReads, Fill fill, std::uint32_t white, LampColourRule lampColour)
{
    const auto expected = replayEngineCalls(start, calls, firstReading);
    EXPECT_EQ(std::memcmp(expected->States, NetworkState.States, sizeof NetworkState.States), 0);
    EXPECT_EQ(std::memcmp(expected->Weights, NetworkState.Weights, sizeof NetworkState.Weights), 0);
    EXPECT_EQ(clockReads, std::count(calls.begin(), calls.end(), 'G')) << "one clock reading a generation";
    for (int k = 1; k <= NeuronCount; ++k)
        ASSERT_EQ(fill(k), calls.empty() ? white : lampColour(NetworkState.States[k - 1])) << "Shape" << k;
}

} // namespace commandcases
