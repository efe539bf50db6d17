// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// lumaspruce_network_states SEED...: the native engine's states for clock readings, for the
// page's tests to compare with what the page shows. For each SEED (milliseconds of the day)
// one line:
//
//   SEED <generated> <Next> <Next again> <one Hopefield step> <two Hopefield steps>
//
// each state list written as 100 characters, '+' for +1 and '-' for -1, neuron 0 first: the
// network GenerateNetwork draws when the clock reads SEED, that network swept by columns once
// and twice (Next), and the same network swept by rows once and twice (Automatically in the
// mode "Hopefield").
#include "network.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void printStates()
{
    std::string text(NeuronCount, '?');
    for (int i = 0; i < NeuronCount; ++i)
        text[i] = NetworkState.States[i] == 1 ? '+' : NetworkState.States[i] == -1 ? '-' : '0';
    std::printf(" %s", text.c_str());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: lumaspruce_network_states SEED...\n");
        return 2;
    }
    for (int arg = 1; arg < argc; ++arg) {
        char *end = nullptr;
        const unsigned long seed = std::strtoul(argv[arg], &end, 10);
        if (*argv[arg] == '\0' || *end != '\0' || seed >= 86'400'000ul) {
            std::fprintf(stderr, "lumaspruce_network_states: not a millisecond of the day: %s\n", argv[arg]);
            return 2;
        }
        Random.setClock([seed] { return static_cast<std::uint32_t>(seed); });
        GenerateNetwork();
        std::printf("%lu", seed);
        printStates();
        for (int step = 0; step < 2; ++step) {
            SweepColumns();
            printStates();
        }
        GenerateNetwork();
        for (int step = 0; step < 2; ++step) {
            SweepRows();
            printStates();
        }
        std::printf("\n");
    }
    return 0;
}
