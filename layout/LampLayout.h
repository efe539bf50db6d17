// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
// Lamp boxes of the main window, one row per lamp; the window places its lamps from this table
// and the picture renderer lays the garland under them.
//
// The window shows background.jpg shifted 8 px to the left, so a point at
// client x corresponds to photograph x = client x + kPhotoShiftX (y is the same).
// The red bead garland in the photograph has to run under every lamp centre.
#pragma once

#include <array>
#include <cstddef>

namespace lumaspruce {

inline constexpr int kPhotoShiftX = 8;

struct LampBox {
    int number; // ShapeN
    int left;   // client coordinates of the box's top-left pixel
    int top;
    int width; // all lamps are 17x17 except Shape20, which is 15 wide
    int height = 17;
};

// One aligned row per lamp.
// clang-format off
inline constexpr std::array<LampBox, 100> kLamps{{
    {  1, 448,  96, 17},
    {  2, 464, 104, 17},
    {  3, 480, 112, 17},
    {  4, 496, 120, 17},
    {  5, 512, 128, 17},
    {  6, 528, 136, 17},
    {  7, 544, 144, 17},
    {  8, 560, 152, 17},
    {  9, 560, 168, 17},
    { 10, 568, 184, 17},
    { 11, 584, 192, 17},
    { 12, 592, 208, 17},
    { 13, 608, 216, 17},
    { 14, 608, 232, 17},
    { 15, 624, 232, 17},
    { 16, 624, 248, 17},
    { 17, 640, 256, 17},
    { 18, 632, 272, 17},
    { 19, 648, 272, 17},
    { 20, 649, 288, 15},
    { 21, 408, 232, 17},
    { 22, 424, 224, 17},
    { 23, 440, 216, 17},
    { 24, 448, 232, 17},
    { 25, 456, 216, 17},
    { 26, 464, 240, 17},
    { 27, 480, 240, 17},
    { 28, 472, 256, 17},
    { 29, 488, 256, 17},
    { 30, 480, 272, 17},
    { 31, 496, 272, 17},
    { 32, 488, 288, 17},
    { 33, 504, 288, 17},
    { 34, 496, 304, 17},
    { 35, 512, 304, 17},
    { 36, 504, 320, 17},
    { 37, 512, 336, 17},
    { 38, 496, 336, 17},
    { 39, 504, 352, 17},
    { 40, 560, 640, 17},
    { 41, 504, 368, 17},
    { 42, 512, 384, 17},
    { 43, 512, 400, 17},
    { 44, 528, 392, 17},
    { 45, 528, 408, 17},
    { 46, 544, 408, 17},
    { 47, 664, 632, 17},
    { 48, 560, 416, 17},
    { 49, 576, 416, 17},
    { 50, 664, 616, 17},
    { 51, 680, 624, 17},
    { 52, 592, 416, 17},
    { 53, 608, 408, 17},
    { 54, 648, 624, 17},
    { 55, 624, 408, 17},
    { 56, 640, 400, 17},
    { 57, 656, 392, 17},
    { 58, 672, 400, 17},
    { 59, 656, 408, 17},
    { 60, 672, 416, 17},
    { 61, 672, 432, 17},
    { 62, 464,  88, 17},
    { 63, 480,  96, 17},
    { 64, 496, 104, 17},
    { 65, 512, 112, 17},
    { 66, 344, 432, 17},
    { 67, 360, 424, 17},
    { 68, 696, 632, 17},
    { 69, 368, 440, 17},
    { 70, 384, 432, 17},
    { 71, 400, 440, 17},
    { 72, 416, 440, 17},
    { 73, 416, 456, 17},
    { 74, 432, 448, 17},
    { 75, 432, 464, 17},
    { 76, 448, 456, 17},
    { 77, 448, 472, 17},
    { 78, 592, 632, 17},
    { 79, 456, 488, 17},
    { 80, 568, 624, 17},
    { 81, 448, 504, 17},
    { 82, 464, 504, 17},
    { 83, 456, 520, 17},
    { 84, 576, 640, 17},
    { 85, 464, 536, 17},
    { 86, 456, 552, 17},
    { 87, 472, 552, 17},
    { 88, 616, 632, 17},
    { 89, 480, 568, 17},
    { 90, 632, 632, 17},
    { 91, 488, 584, 17},
    { 92, 488, 600, 17},
    { 93, 504, 600, 17},
    { 94, 520, 608, 17},
    { 95, 520, 624, 17},
    { 96, 536, 616, 17},
    { 97, 536, 632, 17},
    { 98, 552, 624, 17},
    { 99, 544, 424, 17},
    {100, 440, 488, 17},
}};
// clang-format on

/// Centre pixel of a lamp in photograph coordinates.
inline constexpr int lampCentreX(const LampBox &l)
{
    return l.left + kPhotoShiftX + (l.width - 1) / 2;
}
inline constexpr int lampCentreY(const LampBox &l)
{
    return l.top + (l.height - 1) / 2;
}

/// Lookup by ShapeN; the table is stored in lamp-number order.
inline constexpr const LampBox &lamp(int number)
{
    return kLamps[static_cast<std::size_t>(number - 1)];
}

static_assert(
    [] {
        for (std::size_t i = 0; i < kLamps.size(); ++i)
            if (kLamps[i].number != static_cast<int>(i) + 1)
                return false;
        return true;
    }(),
    "kLamps must be ordered by lamp number");

} // namespace lumaspruce
