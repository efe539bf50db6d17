// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>

#if defined(_MSC_VER) && !defined(__clang__) && defined(_M_X64)
#include <intrin.h>
#endif

/// Number of neurons: also the side of the weight matrix and the number of lamps.
inline constexpr int NeuronCount = 100;

/// The whole network: weights (row-major, Weights[i][j]) and the neurons' states (+1 or -1).
struct TNetworkState {
    double Weights[NeuronCount][NeuronCount];
    std::int32_t States[NeuronCount];
};

/// The program's one network, zero-filled until the first generation.
extern TNetworkState NetworkState;

/// Milliseconds since midnight UTC of a point in time: 0 .. 86,399,999.
std::uint32_t MillisecondsOfDay(std::chrono::system_clock::time_point t);

/// The system clock read as MillisecondsOfDay(now).
std::uint32_t UtcMillisecondsOfDay();

namespace detail {

/// The 128-bit product of two 64-bit numbers, as its high and low halves.
struct WideProduct {
    std::uint64_t high;
    std::uint64_t low;
    friend bool operator==(const WideProduct &, const WideProduct &) = default;
};

/// The product from four 32 x 32 -> 64 bit multiplications: what any C++ compiler can do.
constexpr WideProduct multiplyWideByLimbs(std::uint64_t a, std::uint64_t b)
{
    constexpr std::uint64_t kLow32 = 0xFFFFFFFFull;
    const std::uint64_t aLow = a & kLow32, aHigh = a >> 32;
    const std::uint64_t bLow = b & kLow32, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highHigh = aHigh * bHigh;
    // The middle column: no sum here can exceed 64 bits.
    const std::uint64_t middle = (lowLow >> 32) + (highLow & kLow32) + (lowHigh & kLow32);
    return {highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32), (middle << 32) | (lowLow & kLow32)};
}

/// The same product with the one multiplication instruction the compiler offers for it, where
/// it offers one; generation draws one per number, so this is its inner loop.
inline WideProduct multiplyWide(std::uint64_t a, std::uint64_t b)
{
#if defined(__SIZEOF_INT128__)
    __extension__ using Wide = unsigned __int128; // GCC and Clang on 64-bit targets
    const Wide product = static_cast<Wide>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#elif defined(_MSC_VER) && !defined(__clang__) && defined(_M_X64)
    WideProduct product {};
    product.low = _umul128(a, b, &product.high);
    return product;
#else
    return multiplyWideByLimbs(a, b);
#endif
}

} // namespace detail

/// Pseudo-random numbers for generation: wyrand (a Weyl sequence mixed by one 64 x 64 -> 128
/// bit multiplication) with Lemire's unbiased bounded draw. Our own generator and draw, so one
/// seed gives the same network with every compiler and standard library; one multiplication
/// per draw keeps generation cheap (bench/engine_bench measures it).
class RandomSource {
public:
    /// Where reseeding reads the time: milliseconds of the day.
    using Clock = std::function<std::uint32_t()>;

    explicit RandomSource(std::uint64_t seed = 0) : state_(seed) { }

    /// Restarts the sequence from a seed.
    void seed(std::uint64_t s) { state_ = s; }

    /// Restarts the sequence from the clock's milliseconds of the day, and returns that seed.
    std::uint64_t reseedFromClock()
    {
        state_ = clock_();
        return state_;
    }

    /// Replaces the clock (tests); the default reads the system clock in UTC. Any callable
    /// serves, so a test's clock can count its readings or move on by itself.
    void setClock(Clock clock) { clock_ = std::move(clock); }

    /// A uniformly distributed integer in 0 .. n-1 (0 when n is 0), advancing the generator.
    std::uint32_t draw(std::uint32_t n)
    {
        std::uint64_t m = std::uint64_t {next32()} * n;
        auto low = static_cast<std::uint32_t>(m);
        if (low < n) [[unlikely]] {
            // Reject the few values that would make some results more likely than others.
            const std::uint32_t threshold = (0u - n) % n; // n > 0 here: low < n
            while (low < threshold) {
                m = std::uint64_t {next32()} * n;
                low = static_cast<std::uint32_t>(m);
            }
        }
        return static_cast<std::uint32_t>(m >> 32);
    }

private:
    std::uint32_t next32()
    {
        state_ += 0xA0761D6478BD642Full;
        const detail::WideProduct product = detail::multiplyWide(state_, state_ ^ 0xE7037ED1A0B428DBull);
        return static_cast<std::uint32_t>((product.high ^ product.low) >> 32);
    }

    std::uint64_t state_;
    Clock clock_ = UtcMillisecondsOfDay;
};

/// The program's one random source.
extern RandomSource Random;

namespace detail {
// k / 1000.0 for k = 0 .. 999, each the double nearest to k/1000 (division is exact-rounded
// at compile time too), so generation needs no division.
inline constexpr auto kThousandths = [] {
    std::array<double, 1000> table {};
    for (int k = 0; k < 1000; ++k)
        table[k] = k / 1000.0;
    return table;
}();
} // namespace detail

/// Draws new states and weights from `source` without reseeding it: 100 draws for the
/// states, then for each weight in row-major order a magnitude draw(1000) and a sign draw(2),
/// 20,100 draws in all. Any type with `std::uint32_t draw(std::uint32_t)` serves, so tests
/// can replay and record draws.
template <typename Source> void DrawStates(TNetworkState &net, Source &source);
template <typename Source> void DrawNetwork(TNetworkState &net, Source &source)
{
    DrawStates(net, source);
    for (auto &row : net.Weights) {
#pragma GCC unroll 4
        for (auto &weight : row) {
            const double magnitude = detail::kThousandths[source.draw(1000)];
            // Multiplying by -1.0 flips the sign bit and nothing else; flipping it directly
            // avoids a branch on a random bit.
            const std::uint64_t flip = std::uint64_t {source.draw(2) == 1} << 63;
            weight = std::bit_cast<double>(std::bit_cast<std::uint64_t>(magnitude) ^ flip);
        }
    }
}

/// The first 100 draws of DrawNetwork alone: the states, the weights left as they are.
template <typename Source> void DrawStates(TNetworkState &net, Source &source)
{
    for (auto &state : net.States)
        state = source.draw(2) == 1 ? -1 : 1;
}

/// Reseeds `source` from its clock and draws a new network into `net`.
void GenerateNetwork(TNetworkState &net, RandomSource &source);

/// Reseeds the program's random source from the clock and draws a new NetworkState.
void GenerateNetwork();

/// As GenerateNetwork(), but only the states are drawn now, for a window that shows the states
/// alone and cannot be seen meanwhile: the weights of that network follow when they are first
/// needed, at CompleteNetwork() (which SweepRows() and SweepColumns() call first), and are then
/// the ones GenerateNetwork() would have drawn, the program's source left where it would have
/// left it.
void GenerateStates();

/// Draws the weights of the network whose states GenerateStates() drew last, where they are
/// still to be drawn.
void CompleteNetwork();

/// One in-place sweep, neurons 0..99 in order; neuron i takes the sign of
/// sum over j ascending of States[j] * Weights[i][j] (a zero sum gives +1).
void SweepRows(TNetworkState &net);
void SweepRows();

/// As SweepRows, but neuron i is fed by column i: Weights[j][i].
void SweepColumns(TNetworkState &net);
void SweepColumns();
