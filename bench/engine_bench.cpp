// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
// The sweeps measured against the machine's floor for one sweep's additions done one after
// another: a chain of 9,900 dependent double additions. A sweep can beat the chain, because
// the next neuron's sum starts before the current neuron's sign is known.
#include "network.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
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

// Google Benchmark's table, then each sweep's CPU time beside the chain's from the same run.
class BesideTheChain : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean")
                cpu_[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double chain = cpu_["AdditionChainFloor"];
        if (chain <= 0)
            return;
        std::printf("\nCPU time beside the chain of 9,900 dependent additions (%.0f ns):\n", chain);
        for (const char *sweep : {"SweepRows", "SweepColumns"}) {
            if (cpu_.count(sweep))
                std::printf("  %-12s %8.0f ns  = %.2f x the chain (goal <= 1.00)\n", sweep, cpu_[sweep],
                            cpu_[sweep] / chain);
        }
        if (cpu_.count("GenerateNetwork"))
            std::printf("  %-12s %8.1f us\n", "Generation", cpu_["GenerateNetwork"] / 1000);
    }

private:
    std::map<std::string, double> cpu_; // ns, by benchmark
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BesideTheChain reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
