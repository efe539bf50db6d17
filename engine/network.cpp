// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "network.h"

#include <optional>
#include <utility>

TNetworkState NetworkState {};
RandomSource Random;

std::uint32_t MillisecondsOfDay(std::chrono::system_clock::time_point t)
{
    using namespace std::chrono;
    // The system clock counts UTC without leap seconds, so every day is 86,400,000 ms long.
    const auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
    constexpr std::int64_t kDay = 86'400'000;
    return static_cast<std::uint32_t>(((ms % kDay) + kDay) % kDay);
}

std::uint32_t UtcMillisecondsOfDay()
{
    return MillisecondsOfDay(std::chrono::system_clock::now());
}

void GenerateNetwork(TNetworkState &net, RandomSource &source)
{
    source.reseedFromClock();
    DrawNetwork(net, source);
}

namespace {

// The seed of the network whose states GenerateStates() drew and whose weights are still to
// be drawn.
std::optional<std::uint64_t> &weightsDue()
{
    static std::optional<std::uint64_t> seed;
    return seed;
}

} // namespace

void GenerateNetwork()
{
    weightsDue().reset();
    GenerateNetwork(NetworkState, Random);
}

void GenerateStates()
{
    weightsDue() = Random.reseedFromClock();
    DrawStates(NetworkState, Random);
}

void CompleteNetwork()
{
    if (const std::optional<std::uint64_t> seed = std::exchange(weightsDue(), std::nullopt)) {
        // The same draws again from the same seed: the states come out as they are.
        Random.seed(*seed);
        DrawNetwork(NetworkState, Random);
    }
}

namespace {

// The sum runs strictly in ascending j and each neuron is written back before the next one
// is computed; the engine is compiled without reassociation or contraction, so this is the
// exact sequence of roundings. A sweep can beat a plain chain of its additions because the
// next neuron's sum starts while the current one is still adding up; the shape of the loop
// keeps that overlap:
// - The states are mirrored as doubles (exactly +1.0 or -1.0, so every product is the one the
//   integer state gives). A term is then a load, a multiply and an add, without an int-to-double
//   conversion, so enough of the next neuron's terms fit in the processor's window of
//   instructions in flight; a mirror element is stored and reloaded at the same width, which
//   store-to-load forwarding handles.
// - The sign comes from the sum's sign bit, not from a comparison that a compiler may turn
//   into a branch (GCC does at -O3): a mispredicted branch per neuron throws away the next
//   neuron's early work. The sign bit is the test sum < 0 here: the sum starts at +0.0, and
//   an addition rounded to nearest gives -0.0 only from two -0.0 operands, so the sum is never
//   -0.0; nor NaN, as every term is finite and small.
template <bool ByColumns> void sweep(TNetworkState &net)
{
    auto &states = net.States;
    double mirror[NeuronCount];
    for (int j = 0; j < NeuronCount; ++j)
        mirror[j] = states[j];
    for (int i = 0; i < NeuronCount; ++i) {
        double sum = 0.0;
#pragma GCC unroll 4
        for (int j = 0; j < NeuronCount; ++j) {
            const double weight = ByColumns ? net.Weights[j][i] : net.Weights[i][j];
            sum = mirror[j] * weight + sum;
        }
        const auto state = static_cast<std::int32_t>(std::bit_cast<std::int64_t>(sum) >> 63) | 1;
        mirror[i] = state;
        states[i] = state;
    }
}

} // namespace

void SweepRows(TNetworkState &net)
{
    sweep<false>(net);
}
void SweepRows()
{
    CompleteNetwork();
    sweep<false>(NetworkState);
}
void SweepColumns(TNetworkState &net)
{
    sweep<true>(net);
}
void SweepColumns()
{
    CompleteNetwork();
    sweep<true>(NetworkState);
}
