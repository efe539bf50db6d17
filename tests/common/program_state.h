// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
//
// A fixture for tests that touch the program's one network or the clock its random source
// reseeds from. Every such test starts from the same network and the same clock and leaves
// both as it found them, so that it passes alone and in any order.
#pragma once

#include "network.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

class ProgramStateTest : public ::testing::Test {
protected:
    // The starting network is drawn from a fixed seed rather than left at the zeros of a fresh
    // start, so that sweeps, and a command that sweeps the wrong way, change something.
    static constexpr std::uint64_t kNetworkSeed = 20261215;
    static constexpr std::uint32_t kClockStart = 45'000'000; // 12:30:00.000

    ProgramStateTest() : savedNetwork_(std::make_unique<TNetworkState>(NetworkState)), savedRandom_(Random)
    {
        RandomSource seeded(kNetworkSeed);
        DrawNetwork(NetworkState, seeded);
        // Moves on by a millisecond at every reading, as the system clock would between two
        // generations, so that successive generations differ; yet every run sees the same times.
        Random.setClock([this] {
            ++clockReads;
            return clockNow++;
        });
    }

    ~ProgramStateTest() override
    {
        CompleteNetwork(); // no weights left to draw for the next test
        NetworkState = *savedNetwork_;
        Random = savedRandom_;
    }

    ProgramStateTest(const ProgramStateTest &) = delete;
    ProgramStateTest &operator=(const ProgramStateTest &) = delete;

    // The milliseconds of the day that the next reading of the clock gives.
    std::uint32_t clockNow = kClockStart;
    // How often the clock has been read in this test: once per generation.
    int clockReads = 0;

private:
    std::unique_ptr<TNetworkState> savedNetwork_;
    RandomSource savedRandom_;
};
