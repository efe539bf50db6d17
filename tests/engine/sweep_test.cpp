// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "case_names.h"
#include "network.h"
#include "program_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

enum class Direction { Rows, Columns };

const char *directionName(Direction d)
{
    return d == Direction::Rows ? "Rows" : "Columns";
}

void PrintTo(Direction d, std::ostream *os)
{
    *os << directionName(d);
}

void sweep(TNetworkState &net, Direction d)
{
    d == Direction::Rows ? SweepRows(net) : SweepColumns(net);
}

// The weight that links neuron j into neuron i for the given direction.
double &link(TNetworkState &net, Direction d, int i, int j)
{
    return d == Direction::Rows ? net.Weights[i][j] : net.Weights[j][i];
}

struct Link {
    int into;
    int from;
    double weight;
};

// A hand-made network: all weights zero but the listed links, all states +1 but the listed
// ones; after one sweep every neuron is +1 but those in `expectNegative`.
struct SweepCase {
    const char *name;
    std::vector<Link> links;
    std::vector<int> startNegative;
    std::vector<int> expectNegative;
};

const SweepCase kCases[] = {
    {"all-zero input gives +1, whatever the state", {}, {0, 42, 99}, {}},
    {"the self-link uses the neuron's own old state", {{5, 5, -0.5}, {6, 6, -0.5}, {7, 7, 0.5}}, {6, 7}, {5, 7}},
    {"an exactly zero sum gives +1", {{3, 10, 0.5}, {3, 11, -0.5}}, {}, {}},
    {"negative zero weights give +1", {{4, 10, -0.0}, {4, 11, -0.0}}, {10}, {}},
    {"a zero sum of states and weights of both signs gives +1", {{8, 20, -0.25}, {8, 21, 0.25}}, {20, 21}, {}},
    // Neuron 0 turns to -1 first; neuron 1 must see that new state, not the old +1.
    {"in place: later neurons see this sweep's earlier results", {{0, 0, -0.5}, {1, 0, 0.5}}, {}, {0, 1}},
    // Neuron 99 has not been updated yet when neuron 98 reads it: the old -1 counts.
    {"in place: earlier neurons see old states of later ones", {{98, 99, 0.5}, {99, 99, -0.001}}, {99}, {98}},
    {"a negative input gives -1", {{50, 60, 0.001}}, {60}, {50}},
    // Exactly zero in exact arithmetic, but summed in ascending j it rounds to -1.1e-16. Any
    // other order (reversed, two or four lanes, pairwise) gives 0 or more, and +1.
    {"the sum runs in ascending order with a rounding after every addition",
     {{50, 0, -0.829}, {50, 1, -0.932}, {50, 2, 0.876}, {50, 3, 0.885}},
     {},
     {50}},
};

class SweepCases : public ::testing::TestWithParam<std::tuple<Direction, int>> { };

TEST_P(SweepCases, GiveTheExpectedStates)
{
    const auto [direction, index] = GetParam();
    const SweepCase &c = kCases[index];
    auto net = std::make_unique<TNetworkState>();
    for (auto &s : net->States)
        s = 1;
    for (int n : c.startNegative)
        net->States[n] = -1;
    for (const Link &l : c.links)
        link(*net, direction, l.into, l.from) = l.weight;
    const auto weightsBefore = std::make_unique<TNetworkState>(*net);

    sweep(*net, direction);

    std::vector<int> negative;
    for (int i = 0; i < NeuronCount; ++i) {
        ASSERT_TRUE(net->States[i] == 1 || net->States[i] == -1);
        if (net->States[i] == -1)
            negative.push_back(i);
    }
    EXPECT_EQ(negative, c.expectNegative) << c.name;
    EXPECT_EQ(std::memcmp(net->Weights, weightsBefore->Weights, sizeof net->Weights), 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(BothDirections, SweepCases,
                         ::testing::Combine(::testing::Values(Direction::Rows, Direction::Columns),
                                            ::testing::Range(0, int(std::size(kCases)))),
                         [](const auto &info) {
                             return std::string(directionName(std::get<0>(info.param))) + "_" +
                                    caseName(kCases[std::get<1>(info.param)].name);
                         });

std::unique_ptr<TNetworkState> randomNetwork(std::uint64_t seed)
{
    auto net = std::make_unique<TNetworkState>();
    RandomSource source(seed);
    DrawNetwork(*net, source);
    return net;
}

TEST(Sweeps, RowsReadRowsAndColumnsReadColumns)
{
    // Row 0 holds a strong negative link from neuron 1; column 0 is empty.
    auto byRows = std::make_unique<TNetworkState>();
    for (auto &s : byRows->States)
        s = 1;
    byRows->Weights[0][1] = -0.9;
    auto byColumns = std::make_unique<TNetworkState>(*byRows);

    SweepRows(*byRows);
    SweepColumns(*byColumns);
    EXPECT_EQ(byRows->States[0], -1);
    EXPECT_EQ(byRows->States[1], 1);
    EXPECT_EQ(byColumns->States[0], 1);
    EXPECT_EQ(byColumns->States[1], -1);
}

TEST(Sweeps, AgreeOnSymmetricWeightsAndDifferOnRandomOnes)
{
    for (std::uint64_t seed : {11ull, 22ull, 33ull, 44ull}) {
        auto random = randomNetwork(seed);
        auto randomByColumns = std::make_unique<TNetworkState>(*random);
        SweepRows(*random);
        SweepColumns(*randomByColumns);
        EXPECT_NE(std::memcmp(random->States, randomByColumns->States, sizeof random->States), 0) << seed;

        auto symmetric = randomNetwork(seed);
        for (int i = 0; i < NeuronCount; ++i)
            for (int j = 0; j < i; ++j)
                symmetric->Weights[j][i] = symmetric->Weights[i][j];
        auto symmetricByColumns = std::make_unique<TNetworkState>(*symmetric);
        for (int step = 0; step < 5; ++step) {
            SweepRows(*symmetric);
            SweepColumns(*symmetricByColumns);
            ASSERT_EQ(std::memcmp(symmetric->States, symmetricByColumns->States, sizeof symmetric->States), 0)
                << "seed " << seed << " step " << step;
        }
    }
}

TEST(Sweeps, FixedPointStaysFixed)
{
    // One stored pattern (Hebbian weights) is a fixed point of both sweeps.
    auto net = randomNetwork(5);
    const auto pattern = std::make_unique<TNetworkState>(*net);
    for (int i = 0; i < NeuronCount; ++i)
        for (int j = 0; j < NeuronCount; ++j)
            net->Weights[i][j] = pattern->States[i] * pattern->States[j] * 0.001 * (1 + (i + j) % 999);
    for (auto direction : {Direction::Rows, Direction::Columns}) {
        for (int step = 0; step < 3; ++step) {
            sweep(*net, direction);
            ASSERT_EQ(std::memcmp(net->States, pattern->States, sizeof net->States), 0) << step;
        }
    }
}

TEST(Sweeps, RandomNetworksKeepSignStatesAndTheirWeights)
{
    auto net = randomNetwork(99);
    const auto before = std::make_unique<TNetworkState>(*net);
    for (int step = 0; step < 20; ++step) {
        sweep(*net, step % 2 ? Direction::Columns : Direction::Rows);
        for (int s : net->States)
            ASSERT_TRUE(s == 1 || s == -1);
    }
    EXPECT_EQ(std::memcmp(net->Weights, before->Weights, sizeof net->Weights), 0);
}

// Tests of the program's own network start from a known one and put it back afterwards.
using ProgramNetwork = ProgramStateTest;

TEST_F(ProgramNetwork, IsSweptWithoutArguments)
{
    auto expected = randomNetwork(77);
    NetworkState = *expected;
    SweepRows();
    SweepRows(*expected);
    SweepColumns();
    SweepColumns(*expected);
    EXPECT_EQ(std::memcmp(NetworkState.States, expected->States, sizeof expected->States), 0);
}

} // namespace
