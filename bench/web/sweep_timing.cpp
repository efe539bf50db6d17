// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// One timing loop built twice, natively and as WebAssembly for chromium, so that the page's
// engine is measured against the native one on the same work. Prints one line a figure:
//
//   <what> <median microseconds per call> <fastest round>
//
// for SweepRows, SweepColumns and a generation, each over 9 rounds.
#include "network.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

template <typename Work> void timeRounds(const char *what, int callsPerRound, Work work)
{
    std::array<double, 9> perCall {};
    work(); // warm-up: the WebAssembly engine compiles hot functions again once they run
    for (double &round : perCall) {
        const auto start = std::chrono::steady_clock::now();
        for (int n = 0; n < callsPerRound; ++n)
            work();
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        round = took.count() / callsPerRound;
    }
    std::sort(perCall.begin(), perCall.end());
    std::printf("%s %.3f %.3f\n", what, perCall[perCall.size() / 2], perCall.front());
}

} // namespace

int main()
{
    auto net = std::make_unique<TNetworkState>();
    RandomSource source(1);
    DrawNetwork(*net, source);
    volatile std::int32_t sink = 0;
    timeRounds("SweepRows", 4000, [&] {
        SweepRows(*net);
        sink = sink + net->States[99];
    });
    timeRounds("SweepColumns", 4000, [&] {
        SweepColumns(*net);
        sink = sink + net->States[99];
    });
    std::uint32_t clock = 0;
    source.setClock([&clock] { return clock++; });
    timeRounds("GenerateNetwork", 200, [&] {
        GenerateNetwork(*net, source);
        sink = sink + net->States[99];
    });
    return 0;
}
