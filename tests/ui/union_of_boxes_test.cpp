// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// The tile repainter's first pure step: the union of the boxes asked for, as Qt's own region.
#include "TForm.h"
#include "TTileRepainter.h"
#include "case_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct UnionCase {
    std::string name;
    std::vector<QRect> boxes;
};

std::ostream &operator<<(std::ostream &out, const UnionCase &c)
{
    return out << c.name;
}

class UnionOfBoxes : public ::testing::TestWithParam<UnionCase> { };

// The union must be the same set of pixels as Qt's own union, and in the same rectangles: Qt's
// banded form, which its painting and its comparison of regions rely on.
TEST_P(UnionOfBoxes, IsQtsOwnUnionRectangleForRectangle)
{
    QRegion expected;
    for (const QRect &box : GetParam().boxes)
        expected += box;
    const QRegion made = TTileRepainter::unionOfBoxes(GetParam().boxes);
    EXPECT_EQ(made, expected);
    const std::vector<QRect> madeRects(made.begin(), made.end());
    const std::vector<QRect> expectedRects(expected.begin(), expected.end());
    EXPECT_EQ(madeRects, expectedRects);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnionOfBoxes,
    ::testing::Values(UnionCase {"no boxes", {}}, UnionCase {"only empty boxes", {QRect(3, 3, 0, 5), QRect()}},
                      UnionCase {"one box", {QRect(10, 20, 17, 17)}},
                      UnionCase {"the same box twice", {QRect(10, 20, 17, 17), QRect(10, 20, 17, 17)}},
                      UnionCase {"side by side, touching", {QRect(0, 0, 10, 10), QRect(10, 0, 10, 10)}},
                      UnionCase {"one above the other, touching", {QRect(0, 0, 10, 10), QRect(0, 10, 10, 10)}},
                      UnionCase {"overlapping diagonally", {QRect(0, 0, 17, 17), QRect(8, 8, 17, 17)}},
                      UnionCase {"apart in both directions", {QRect(0, 0, 5, 5), QRect(50, 40, 5, 5)}},
                      UnionCase {"a box inside another", {QRect(0, 0, 30, 30), QRect(10, 10, 5, 5)}},
                      UnionCase {"a row of lamps and one below, given out of order",
                                 {QRect(40, 0, 17, 17), QRect(0, 0, 17, 17), QRect(20, 0, 17, 17),
                                  QRect(10, 30, 17, 17), QRect(60, 5, 17, 17)}},
                      UnionCase {"bands that meet again after a gap",
                                 {QRect(0, 0, 10, 10), QRect(20, 5, 10, 10), QRect(0, 10, 10, 10)}}),
    CaseName());

} // namespace
