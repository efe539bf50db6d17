// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "network.h"
#include "program_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Each generation test builds its own 80 KB network on the heap.
std::unique_ptr<TNetworkState> newNetwork()
{
    // make_unique value-initialises the object, so members without an initialiser of their own
    // start at zero rather than with leftover heap bytes. The byte comparisons below need that.
    return std::make_unique<TNetworkState>();
}

// Compares bytes, not numbers, so it is stricter than ==: a weight of -0.0 and one of 0.0 count as
// different.
bool sameNetwork(const TNetworkState &a, const TNetworkState &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Replays a known value for every draw and records the bound it was asked for.
struct RecordingSource {
    // One entry per draw, in call order; its length is also the index of the next draw.
    std::vector<std::uint32_t> bounds;
    std::uint32_t draw(std::uint32_t n)
    {
        // Taken before the push, so the first draw has index 0 and bounds[index] is the bound of
        // that same draw.
        const auto index = static_cast<std::uint32_t>(bounds.size());
        bounds.push_back(n);
        return valueFor(index, n);
    }
    // Static and free of state, so a test can work out what draw number `index` returned without
    // replaying the ones before it. Draw 102 with bound 1000 gives (807738 + 34) % 1000 = 772. The
    // largest index used, 20'099, keeps the product far below 2^32.
    static std::uint32_t valueFor(std::uint32_t index, std::uint32_t n) { return (index * 7919u + index / 3) % n; }
};

// 100 states take one draw each and 10'000 weights take two, which makes 20'100. A change in
// number or order would give every seed another network.
TEST(Generation, TakesTwentyThousandOneHundredDrawsInTheDocumentedOrder)
{
    auto net = newNetwork();
    RecordingSource source;
    DrawNetwork(*net, source);

    ASSERT_EQ(source.bounds.size(), 20'100u);
    for (std::size_t c = 0; c < 100; ++c)
        ASSERT_EQ(source.bounds[c], 2u) << "state draw " << c;
    // Steps over magnitude and sign pairs. The size asserted above is even, so c + 1 stays inside
    // the vector.
    for (std::size_t c = 100; c < source.bounds.size(); c += 2) {
        ASSERT_EQ(source.bounds[c], 1000u) << "magnitude draw " << c;
        ASSERT_EQ(source.bounds[c + 1], 2u) << "sign draw " << c + 1;
    }
}

TEST(Generation, EachDrawLandsInItsOwnStateOrWeight)
{
    auto net = newNetwork();
    RecordingSource source;
    DrawNetwork(*net, source);

    // For a state, a draw of 1 means -1 and a draw of 0 means +1.
    for (std::uint32_t i = 0; i < 100; ++i)
        EXPECT_EQ(net->States[i], RecordingSource::valueFor(i, 2) == 1 ? -1 : 1) << "state " << i;
    for (std::uint32_t i = 0; i < 100; ++i) {
        for (std::uint32_t j = 0; j < 100; ++j) {
            // Weights are filled row by row after the 100 state draws, two draws each. Weight
            // [0][1] has c = 102: magnitude draw 102 gives 772 and sign draw 103 gives 1, so the
            // weight is -0.772.
            const std::uint32_t c = 100 + 2 * (i * 100 + j);
            const double magnitude = RecordingSource::valueFor(c, 1000) / 1000.0;
            const double expected = RecordingSource::valueFor(c + 1, 2) == 1 ? magnitude * -1.0 : magnitude;
            // Bitwise, so that a zero weight keeps the sign the multiplication gives it.
            ASSERT_EQ(std::memcmp(&net->Weights[i][j], &expected, sizeof expected), 0)
                << "weight " << i << "," << j << " is " << net->Weights[i][j] << ", expected " << expected;
        }
    }
}

TEST(Generation, StatesAreSignsAndWeightsAreWholeThousandths)
{
    // Includes the first and last millisecond of a day, the two ends of the range
    // MillisecondsOfDay can return as a seed.
    for (std::uint64_t seed : {0ull, 1ull, 86'399'999ull, 43'200'000ull}) {
        auto net = newNetwork();
        RandomSource source(seed);
        DrawNetwork(*net, source);

        int positive = 0;
        for (int state : net->States) {
            ASSERT_TRUE(state == 1 || state == -1) << "seed " << seed;
            positive += state == 1;
        }
        // Fair coins: 100 states land well inside 25..75 for any reasonable generator.
        EXPECT_GT(positive, 25) << "seed " << seed;
        EXPECT_LT(positive, 75) << "seed " << seed;

        int negativeSigns = 0;
        double magnitudeSum = 0;
        for (const auto &row : net->Weights) {
            for (double w : row) {
                ASSERT_LE(std::fabs(w), 0.999) << "seed " << seed;
                // Recovers the whole number of thousandths. The check after it is exact on
                // purpose: the weight must be the very double that k / 1000.0 yields, not merely
                // one close to it.
                const double k = std::round(std::fabs(w) * 1000.0);
                ASSERT_EQ(std::fabs(w), k / 1000.0) << "seed " << seed;
                // signbit also counts -0.0, which w < 0 would miss, so the expected count is half
                // of all 10'000 weights.
                negativeSigns += std::signbit(w);
                magnitudeSum += k;
            }
        }
        EXPECT_NEAR(negativeSigns, 5000, 250) << "seed " << seed; // about 5 sigma
        // Whole numbers from 0 to 999 average 499.5. One draw has a standard deviation of about
        // 289, the mean of 10'000 about 2.9, so 15 is again about 5 sigma.
        EXPECT_NEAR(magnitudeSum / 10'000, 499.5, 15) << "seed " << seed;
    }
}

TEST(Generation, SameSeedGivesSameNetworkAndOtherSeedsDiffer)
{
    auto first = newNetwork();
    auto again = newNetwork();
    auto next = newNetwork();
    RandomSource a(1234), b(1234), c(1235);
    DrawNetwork(*first, a);
    DrawNetwork(*again, b);
    DrawNetwork(*next, c);
    EXPECT_TRUE(sameNetwork(*first, *again));
    EXPECT_FALSE(sameNetwork(*first, *next));
    // The check above would pass if the weights alone differed; this one asks that neighbouring
    // seeds also give different states.
    EXPECT_NE(std::memcmp(first->States, next->States, sizeof first->States), 0);
}

// Generation reseeds from the clock every time, so the network depends on the clock alone.
TEST(Generation, SameMillisecondGivesSameNetworkWhateverCameBefore)
{
    std::uint32_t clockValue = 0;
    RandomSource source;
    // Captured by reference, so assigning clockValue below changes what the source reads at the
    // next generation.
    source.setClock([&clockValue] { return clockValue; });
    auto first = newNetwork();
    auto second = newNetwork();
    auto later = newNetwork();

    clockValue = 45'296'789; // 12:34:56.789
    GenerateNetwork(*first, source);
    source.draw(1000); // leave the generator somewhere else
    GenerateNetwork(*second, source);
    clockValue += 1;
    GenerateNetwork(*later, source);

    EXPECT_TRUE(sameNetwork(*first, *second));
    EXPECT_FALSE(sameNetwork(*first, *later));

    // Ties the clock to the seed: generating at a given millisecond equals drawing from a source
    // constructed with that number.
    auto fromSeed = newNetwork();
    RandomSource seeded(45'296'789);
    DrawNetwork(*fromSeed, seeded);
    EXPECT_TRUE(sameNetwork(*first, *fromSeed));
}

using ProgramNetwork = ProgramStateTest;

TEST_F(ProgramNetwork, IsDrawnFromTheProgramSourceSeededByOneClockReading)
{
    clockNow = 1000;
    GenerateNetwork();
    EXPECT_EQ(clockReads, 1);
    auto expected = newNetwork();
    RandomSource seeded(1000);
    DrawNetwork(*expected, seeded);
    EXPECT_TRUE(sameNetwork(NetworkState, *expected));
}

// The weights drawn later are the ones drawn at once: the network, the source's next draws and
// a sweep come out the same, whether the weights are needed by a sweep, asked for outright, or
// never (a new generation replaces them).
TEST_F(ProgramNetwork, StatesNowAndWeightsLaterGiveTheNetworkOfOneGeneration)
{
    enum class Then { Sweep, Complete, CompleteTwice, GenerateAgain };
    for (const Then then : {Then::Sweep, Then::Complete, Then::CompleteTwice, Then::GenerateAgain}) {
        SCOPED_TRACE(static_cast<int>(then));
        const std::uint32_t start = clockNow;
        GenerateNetwork();
        // Copied before a possible second generation, because GenerateStates below is compared
        // with the states of the first one.
        auto generated = std::make_unique<TNetworkState>(NetworkState);
        if (then == Then::GenerateAgain)
            GenerateNetwork();
        then == Then::Sweep ? SweepRows() : CompleteNetwork();
        auto expected = std::make_unique<TNetworkState>(NetworkState);
        // Serves as a mark of how far the generator has run: a draw too many or too few before it
        // would almost surely change the value. Using up a draw here does no harm, as the next
        // generation reseeds.
        const std::uint32_t expectedNext = Random.draw(1u << 31);

        // Puts the clock back to where the first pass began, so both passes are seeded alike.
        clockNow = start;
        auto before = std::make_unique<TNetworkState>(NetworkState);
        GenerateStates();
        EXPECT_EQ(std::memcmp(NetworkState.States, generated->States, sizeof generated->States), 0)
            << "the states are drawn at once";
        EXPECT_EQ(std::memcmp(NetworkState.Weights, before->Weights, sizeof before->Weights), 0) << "the weights wait";
        switch (then) {
        case Then::Sweep: SweepRows(); break;
        case Then::Complete: CompleteNetwork(); break;
        // The second call must find nothing left to draw; otherwise it would alter the weights or
        // move the generator on, and the last two checks would fail.
        case Then::CompleteTwice:
            CompleteNetwork();
            CompleteNetwork();
            break;
        // The weights still owed to the first generation must be dropped, not drawn over the new
        // network by the later CompleteNetwork.
        case Then::GenerateAgain:
            GenerateNetwork();
            CompleteNetwork();
            break;
        }
        EXPECT_TRUE(sameNetwork(NetworkState, *expected));
        EXPECT_EQ(Random.draw(1u << 31), expectedNext);
    }
}

TEST(Clock, MillisecondsOfDayCountsFromMidnightUtc)
{
    using namespace std::chrono;
    struct Case {
        sys_days day;
        milliseconds time;
        std::uint32_t expected;
    };
    // The 1969 case lies 1 ms before the epoch, where the count since 1970 is -1; it must wrap to
    // 86'399'999, so the day has to be rounded down and not towards zero.
    const Case cases[] = {
        {sys_days {1970y / January / 1}, 0ms, 0},
        {sys_days {2026y / December / 15}, 0ms, 0},
        {sys_days {2026y / December / 15}, hours {12} + minutes {34} + seconds {56} + 789ms, 45'296'789},
        {sys_days {2026y / December / 15}, hours {23} + minutes {59} + seconds {59} + 999ms, 86'399'999},
        {sys_days {1969y / December / 31}, hours {23} + minutes {59} + seconds {59} + 999ms, 86'399'999},
        {sys_days {2024y / February / 29}, hours {1} + 1ms, 3'600'001},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MillisecondsOfDay(c.day + c.time), c.expected) << c.time.count();
}

TEST(Random, DrawsStayBelowTheirBoundAndCoverIt)
{
    RandomSource source(7);
    for (std::uint32_t n : {1u, 2u, 3u, 7u, 1000u, 0x80000001u, 0xFFFFFFFFu}) {
        // Capped at 1000 counters, since the largest bounds would need billions; higher values are
        // only range-checked and counted by half.
        std::vector<int> seen(std::min<std::uint32_t>(n, 1000));
        int lowerHalf = 0;
        for (int c = 0; c < 20'000; ++c) {
            const std::uint32_t v = source.draw(n);
            ASSERT_LT(v, n);
            if (v < seen.size())
                ++seen[v];
            lowerHalf += v < n / 2;
        }
        // A plain modulo would put two thirds of the draws in the lower half for n just above 2^31.
        if (n > 1) {
            // n / 2 is an integer division on both sides, so odd bounds compare fairly: for 7 the
            // lower half is 0, 1 and 2, and the expected share 3/7.
            EXPECT_NEAR(lowerHalf / 20'000.0, (n / 2) / double(n), 0.02) << "n " << n;
        }
        if (n <= 7) {
            for (std::uint32_t v = 0; v < n; ++v)
                EXPECT_NEAR(seen[v], 20'000.0 / n, 20'000.0 / n * 0.1) << "n " << n << " value " << v;
        }
    }
    // A bound of zero leaves no valid value; the source answers 0 instead of dividing by it.
    EXPECT_EQ(source.draw(0), 0u);
}

} // namespace

TEST(Random, WideMultiplicationGivesBothHalvesOfTheProduct)
{
    struct Case {
        std::uint64_t a;
        std::uint64_t b;
        // High half first, then low: 2^32 times 2^32 is 2^64, hence {1, 0}.
        detail::WideProduct expected;
    };
    const Case cases[] = {
        {0, 0xFFFFFFFFFFFFFFFFull, {0, 0}},
        {1, 0xFFFFFFFFFFFFFFFFull, {0, 0xFFFFFFFFFFFFFFFFull}},
        {0xFFFFFFFFull, 0xFFFFFFFFull, {0, 0xFFFFFFFE00000001ull}},
        {0x100000000ull, 0x100000000ull, {1, 0}},
        {0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFFFFFFFFFFull, {0xFFFFFFFFFFFFFFFEull, 1}},
        // Carries out of the middle column into the high half.
        {0xFFFFFFFFFFFFFFFFull, 0x00000001FFFFFFFFull, {0x00000001FFFFFFFEull, 0xFFFFFFFE00000001ull}},
        {0xA0761D6478BD642Full, 0xE7037ED1A0B428DBull, {0x90CCC56588C08119ull, 0x8F3907F7B2B80C35ull}},
    };
    // Both functions are held to the same table, so they must agree on each of these products.
    for (const Case &c : cases) {
        EXPECT_EQ(detail::multiplyWideByLimbs(c.a, c.b), c.expected) << std::hex << c.a << " * " << c.b;
        EXPECT_EQ(detail::multiplyWide(c.a, c.b), c.expected) << std::hex << c.a << " * " << c.b;
    }
}

// The networks a few seeds give, and what three sweeps each way make of them, as FNV-1a hashes
// of their bytes. Every compiler and standard library must give these same networks.
TEST(Generation, GivesTheSameNetworksWithEveryCompiler)
{
    struct Case {
        std::uint64_t seed;
        std::uint64_t drawn;
        std::uint64_t swept;
    };
    const Case cases[] = {
        {0, 0x12B40987D8ECFF5Aull, 0xBE92B95BA44A92D7ull},
        {45'296'789, 0x575ECA501AC40560ull, 0x016A09C7DB023500ull},
        {86'399'999, 0x480D79A232717649ull, 0x4E8B7FE53A8943A9ull},
    };
    // Hashes the object as it lies in memory, so the constants depend on member order, type sizes
    // and byte order as well as on the values. Changing the layout of TNetworkState changes them
    // even if the numbers stay the same.
    const auto hash = [](const TNetworkState &net) {
        std::uint64_t h = 0xcbf29ce484222325ull;
        const auto *bytes = reinterpret_cast<const unsigned char *>(&net);
        for (std::size_t i = 0; i < sizeof net; ++i)
            h = (h ^ bytes[i]) * 0x100000001b3ull;
        return h;
    };
    for (const Case &c : cases) {
        auto net = newNetwork();
        RandomSource source(c.seed);
        DrawNetwork(*net, source);
        EXPECT_EQ(hash(*net), c.drawn) << "seed " << c.seed;
        // The sweeps work in place and build on each other, so the swept hash holds only for three
        // by rows followed by three by columns.
        for (int k = 0; k < 3; ++k)
            SweepRows(*net);
        for (int k = 0; k < 3; ++k)
            SweepColumns(*net);
        // Catches differences in floating-point summation that the drawn hash cannot: a sum
        // rounded to the other side of zero flips a state.
        EXPECT_EQ(hash(*net), c.swept) << "seed " << c.seed;
    }
}
