// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "test_support.h"

#include "TTimer.h"
#include "TTrackBar.h"

#include <QAccessible>
#include <QPaintEvent>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>

namespace {

// Every accessible descendant of the window by name, with its role.
void collect(QAccessibleInterface *node, std::map<QString, QAccessibleInterface *> &byName)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(node->indexOfChild(child), i);
        byName[child->text(QAccessible::Name)] = child;
        collect(child, byName);
    }
}

using Accessibility = WindowTest;

TEST_F(Accessibility, NamesTheButtonsSliderModeItemsAndLamps)
{
    TForm1 form;
    std::map<QString, QAccessibleInterface *> byName;
    collect(QAccessible::queryAccessibleInterface(&form), byName);

    for (const auto &spec : lumaspruce::kButtons) {
        const char *button = spec.caption.text;
        ASSERT_TRUE(byName.count(button)) << button;
        EXPECT_EQ(byName[button]->role(), QAccessible::Button) << button;
        ASSERT_NE(byName[button]->actionInterface(), nullptr) << button;
    }
    const char *slider = lumaspruce::kSpeedCaption.text;
    ASSERT_TRUE(byName.count(slider));
    EXPECT_EQ(byName[slider]->role(), QAccessible::Slider);
    for (const auto &spec : lumaspruce::kModeItems) {
        const char *item = spec.caption;
        ASSERT_TRUE(byName.count(item)) << item;
        EXPECT_EQ(byName[item]->role(), QAccessible::RadioButton) << item;
    }
    for (int k = 1; k <= NeuronCount; ++k)
        EXPECT_TRUE(byName.count(QStringLiteral("Lamp %1: white").arg(k))) << k;

    QAccessibleInterface *lamp20 = byName["Lamp 20: white"];
    EXPECT_EQ(lamp20->rect(), QRect(form.mapToGlobal(QPoint(649, 288)), QSize(15, 17)));
    EXPECT_EQ(lamp20->parent()->object(), form.LampBoard);
    EXPECT_EQ(lamp20->parent()->parent()->object(), &form);
}

TEST_F(Accessibility, PressingAButtonRunsItsCommand)
{
    TForm1 form;
    form.Timer1->SetEnabled(true);
    auto before = std::make_unique<TNetworkState>(NetworkState);
    std::map<QString, QAccessibleInterface *> byName;
    collect(QAccessible::queryAccessibleInterface(&form), byName);
    QAccessibleActionInterface *next = byName["Next"]->actionInterface();
    next->doAction(QAccessibleActionInterface::pressAction());
    SweepColumns(*before);
    EXPECT_EQ(std::memcmp(before->States, NetworkState.States, sizeof before->States), 0);
    EXPECT_FALSE(form.Timer1->Enabled());
}

// Names are read when asked for, so a refresh needs no work of its own to keep them current;
// it must not cost a repaint beyond the lamps that changed.
TEST_F(Accessibility, LampNamesFollowRefreshWithoutExtraPaints)
{
    TForm1 form;
    showAndWait(form);
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&form);
    QAccessibleInterface *lamp17 = QAccessible::queryAccessibleInterface(lamp(form, 17));
    ASSERT_GE(window->indexOfChild(lamp17), 0);
    const auto colourOf = [](int state) { return state == 1 ? QStringLiteral("green") : QStringLiteral("red"); };
    EXPECT_EQ(lamp17->text(QAccessible::Name), "Lamp 17: " + colourOf(NetworkState.States[16]));

    struct PaintRecorder : QObject {
        QRegion painted;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent *>(e)->region();
            return false;
        }
    } recorder;
    QTest::qWait(20);
    form.installEventFilter(&recorder);
    NetworkState.States[16] = -NetworkState.States[16];
    form.RefreshLamps();
    EXPECT_EQ(lamp17->text(QAccessible::Name), "Lamp 17: " + colourOf(NetworkState.States[16]));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.painted.isEmpty(); }));
    QTest::qWait(20);
    EXPECT_EQ(recorder.painted, QRegion(lamp(form, 17)->BoundsRect()));
    form.removeEventFilter(&recorder);
}

} // namespace
