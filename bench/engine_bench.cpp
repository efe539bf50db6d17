// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
// The sweeps measured against the machine's floor for one sweep's additions done one after
// another: a chain of 9,900 dependent double additions. A sweep can beat the chain, because
// the next neuron's sum starts before the current neuron's sign is known.
#include "network.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

void AdditionChainFloor(benchmark::State &state)
{
    std::vector<double> terms(9'900);
    RandomSource source(1);
    for (double &t : terms)
        t = source.draw(1999) / 1000.0 - 0.999;
    for (auto _ : state) {
        double sum = 0.0;
        for (double t : terms)
            sum = t + sum;
        benchmark::DoNotOptimize(sum);
    }
}

template <void (*Sweep)(TNetworkState &)> void SweepBench(benchmark::State &state)
{
    auto net = std::make_unique<TNetworkState>();
    RandomSource source(1);
    DrawNetwork(*net, source);
    for (auto _ : state) {
        Sweep(*net);
        benchmark::DoNotOptimize(net->States);
        benchmark::ClobberMemory();
    }
}

void GenerateNetworkWithClock(benchmark::State &state)
{
    auto net = std::make_unique<TNetworkState>();
    RandomSource source;
    for (auto _ : state) {
        GenerateNetwork(*net, source);
        benchmark::DoNotOptimize(net->States);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(AdditionChainFloor);
BENCHMARK(SweepBench<SweepRows>)->Name("SweepRows");
BENCHMARK(SweepBench<SweepColumns>)->Name("SweepColumns");
BENCHMARK(GenerateNetworkWithClock)->Name("GenerateNetwork");

} // namespace

BENCHMARK_MAIN();
