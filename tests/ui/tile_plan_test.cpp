// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// The tile repainter's second pure step: the plan of a repaint from tiles over a small stack of
// controls.
#include "TForm.h"
#include "TTileRepainter.h"
#include "case_names.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A control with a tile of its own colour, or none.
class TileControl : public TGraphicControl {
public:
    TileControl(TForm *form, const QRect &box, bool hasTile)
        : TGraphicControl(form, QString(), box), pixels_(hasTile ? box.width() * box.height() : 0, 0xff102030)
    {
    }
    void paint(QPainter &, const QRegion &) override { }
    TTile tile(qreal) override
    {
        if (pixels_.empty())
            return {};
        return {reinterpret_cast<const uchar *>(pixels_.data()), Width() * 4, BoundsRect().size()};
    }
    void change() { invalidate(); }

private:
    std::vector<quint32> pixels_;
};

// One control of a plan's stack: its box and whether it has a tile.
struct Layer {
    QRect box;
    bool hasTile;
};

// A step as the test writes it: the control (by stacking index) painted, or the part of its tile copied.
struct PlannedStep {
    int control;
    bool painted;
    QRect part;
    friend bool operator==(const PlannedStep &, const PlannedStep &) = default;
};

std::ostream &operator<<(std::ostream &out, const PlannedStep &s)
{
    return out << (s.painted ? "paint " : "copy ") << s.control << " " << s.part.x() << "," << s.part.y() << " "
               << s.part.width() << "x" << s.part.height();
}

struct PlanCase {
    std::string name;
    std::vector<Layer> stack; // bottom to top
    std::vector<int> changed;
    bool planned;
    std::vector<PlannedStep> steps;
};

std::ostream &operator<<(std::ostream &out, const PlanCase &c)
{
    return out << c.name;
}

class TilePlan : public ::testing::TestWithParam<PlanCase> { };

TEST_P(TilePlan, CopiesTheChangedTilesAndWhatLiesOverThem)
{
    const PlanCase &c = GetParam();
    TForm form;
    std::vector<TGraphicControl *> controls;
    for (const Layer &layer : c.stack)
        controls.push_back(new TileControl(&form, layer.box, layer.hasTile));
    TTileRepainter repainter(form, form.controls(), [] {});
    std::vector<TGraphicControl *> changed;
    for (int index : c.changed)
        changed.push_back(controls[std::size_t(index)]);

    std::vector<TTileRepainter::Step> steps;
    ASSERT_EQ(repainter.plan(changed, 1.0, steps), c.planned);
    if (!c.planned)
        return;
    std::vector<PlannedStep> made;
    for (const auto &step : steps) {
        // A painted step names its control; a copied one has its control's box (all differ here).
        int index = -1;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            if (step.painted ? controls[i] == step.painted : controls[i]->BoundsRect() == step.box)
                index = int(i);
        }
        made.push_back({index, step.painted != nullptr, step.painted ? QRect() : step.part});
        if (!step.painted) {
            EXPECT_TRUE(step.tile) << "copy step without a tile";
        }
    }
    EXPECT_EQ(made, c.steps);
}

const QRect kA(0, 0, 17, 17);
const QRect kB(8, 0, 17, 17); // over A's right half
const QRect kC(40, 0, 17, 17);

INSTANTIATE_TEST_SUITE_P(
    Cases, TilePlan,
    ::testing::Values(
        PlanCase {"nothing changed", {{kA, true}}, {}, true, {}},
        PlanCase {"a lone lamp", {{kA, true}, {kC, true}}, {0}, true, {{0, false, kA}}},
        PlanCase {"the lower of two overlapping lamps: the upper one's overlap is copied again",
                  {{kA, true}, {kB, true}},
                  {0},
                  true,
                  {{0, false, kA}, {1, false, kA &kB}}},
        PlanCase {"the upper of two overlapping lamps: its tile holds the lower one",
                  {{kA, true}, {kB, true}},
                  {1},
                  true,
                  {{1, false, kB}}},
        PlanCase {
            "both of two overlapping lamps", {{kA, true}, {kB, true}}, {0, 1}, true, {{0, false, kA}, {1, false, kB}}},
        PlanCase {"a control without a tile above a changed lamp is painted over it",
                  {{kA, true}, {kB, false}},
                  {0},
                  true,
                  {{0, false, kA}, {1, true, QRect()}}},
        PlanCase {"a control without a tile below every tile is in them",
                  {{kA, false}, {kB, true}},
                  {1},
                  true,
                  {{1, false, kB}}},
        PlanCase {"a changed control without a tile: no plan", {{kA, true}, {kB, false}}, {1}, false, {}}),
    CaseName());

} // namespace
