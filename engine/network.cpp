#include "network.h"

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

void GenerateNetwork()
{
    GenerateNetwork(NetworkState, Random);
}

namespace {

// The sum runs strictly in ascending j and each neuron is written back before the next one
// is computed; the engine is compiled without reassociation or contraction, so this is the
// exact sequence of roundings. The sign is taken without a branch: a mispredicted branch per
// neuron would stall the next neuron's sum, which can otherwise start early.
template <bool ByColumns> void sweep(TNetworkState &net)
{
    auto &states = net.States;
    for (int i = 0; i < NeuronCount; ++i) {
        double sum = 0.0;
        for (int j = 0; j < NeuronCount; ++j) {
            const double weight = ByColumns ? net.Weights[j][i] : net.Weights[i][j];
            sum = states[j] * weight + sum;
        }
        states[i] = 1 - 2 * static_cast<std::int32_t>(sum < 0.0);
    }
}

} // namespace

void SweepRows(TNetworkState &net)
{
    sweep<false>(net);
}
void SweepRows()
{
    sweep<false>(NetworkState);
}
void SweepColumns(TNetworkState &net)
{
    sweep<true>(net);
}
void SweepColumns()
{
    sweep<true>(NetworkState);
}
