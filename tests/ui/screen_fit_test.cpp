// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
// The factor that fits the window into a work area, in the screen's own pixels: one factor for
// the whole window, the largest whose rounded pixels, with the room left for a title bar and
// borders, still fit; 1 where the window fits as it is.
#include "TScreenFit.h"
#include "case_names.h"

#include <QMarginsF>
#include <QSizeF>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

struct FitCase {
    const char *name;
    QSizeF room;       // the work area from the window's place to its right and bottom edges
    qreal desktop;     // the desktop's scale: the frame's and the window's
    qreal expectedFit; // the factor
    QSize expected;    // the window's client area then, in the screen's pixels
};

std::ostream &operator<<(std::ostream &out, const FitCase &c)
{
    return out << c.name;
}

// The window placed one pixel below the work area's top: the room is the work area less a row.
constexpr FitCase kFitCases[] = {
    {"a 1366x768 laptop screen less a 40-pixel panel", {1366, 727}, 1.0, 0.907, {921, 683}},
    {"the same at 125 percent desktop scaling", {1366, 727}, 1.25, 0.713, {905, 671}},
    {"a 1024x600 netbook screen, bound by its height", {1024, 599}, 1.0, 0.737, {748, 555}},
    {"an 800x600 screen, bound by its height too", {800, 599}, 1.0, 0.737, {748, 555}},
    {"a 640x480 screen", {640, 479}, 1.0, 0.577, {586, 434}},
    {"a narrow screen, bound by its width", {700, 1000}, 1.0, 0.681, {691, 513}},
    {"a screen the window fits keeps it as it is", {1280, 1023}, 1.0, 1.0, {1015, 753}},
    {"room for exactly the window and its frame", {1015 + 8, 753 + 44}, 1.0, 1.0, {1015, 753}},
    {"one pixel less than that", {1015 + 8, 753 + 44 - 1}, 1.0, 0.998, {1013, 751}},
    {"a desktop scale of 2 on a 1920x1080 screen", {1920, 1078}, 2.0, 0.657, {1334, 989}},
    {"room for less than the frame: nothing would fit, nothing changes", {6, 30}, 1.0, 1.0, {1015, 753}},
};

class ScreenFit : public ::testing::TestWithParam<FitCase> { };

TEST_P(ScreenFit, TheLargestFactorWhoseRoundedWindowFits)
{
    const FitCase &c = GetParam();
    const QMarginsF frame(4 * c.desktop, 40 * c.desktop, 4 * c.desktop, 4 * c.desktop);
    const QSizeF client = QSizeF(1015, 753) * c.desktop;
    const qreal fit = fittingScale(c.room, frame, client);
    EXPECT_DOUBLE_EQ(fit, c.expectedFit);
    const QSize window(int(std::lround(client.width() * fit)), int(std::lround(client.height() * fit)));
    EXPECT_EQ(window, c.expected);
    if (fit < 1) {
        EXPECT_LE(window.width() + frame.left() + frame.right(), c.room.width());
        EXPECT_LE(window.height() + frame.top() + frame.bottom(), c.room.height());
        // A thousandth more would not fit.
        const qreal larger = fit + 0.001;
        EXPECT_TRUE(client.width() * larger + frame.left() + frame.right() > c.room.width() ||
                    client.height() * larger + frame.top() + frame.bottom() > c.room.height());
    }
}

INSTANTIATE_TEST_SUITE_P(WorkAreas, ScreenFit, ::testing::ValuesIn(kFitCases),
                         [](const ::testing::TestParamInfo<FitCase> &info) { return caseName(info.param.name); });

TEST(ScreenFit, AWindowWithoutSizeIsLeftAsItIs)
{
    EXPECT_EQ(fittingScale({640, 480}, QMarginsF(4, 40, 4, 4), QSizeF()), 1.0);
}

} // namespace
