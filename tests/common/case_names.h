// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
//
// Names for the cases of table-driven tests, so that each test's name says which row it runs
// and stays the same from build to build.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

// A case's description as a test name, which may hold only letters, digits and underscores:
// its words joined in camel case, apostrophes dropped, a sign before a digit spelt out.
// "a negative input gives -1" becomes "ANegativeInputGivesMinus1".
inline std::string caseName(std::string_view description)
{
    std::string name;
    bool wordStart = true;
    for (std::size_t i = 0; i < description.size(); ++i) {
        const auto c = static_cast<unsigned char>(description[i]);
        const bool signOfNumber = (c == '+' || c == '-') && i + 1 < description.size() &&
                                  std::isdigit(static_cast<unsigned char>(description[i + 1]));
        if (signOfNumber) {
            name += c == '+' ? "Plus" : "Minus";
            wordStart = true;
        } else if (std::isalnum(c)) {
            name += static_cast<char>(wordStart ? std::toupper(c) : c);
            wordStart = false;
        } else if (c != '\'') { // "neuron's" stays one word
            wordStart = true;
        }
    }
    return name;
}

// The name generator for INSTANTIATE_TEST_SUITE_P over cases that carry a `name`.
struct CaseName {
    template <typename Case> std::string operator()(const ::testing::TestParamInfo<Case> &info) const
    {
        return caseName(info.param.name);
    }
};
