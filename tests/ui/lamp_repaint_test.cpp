// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
//
// The lamps as the screen shows them after many refreshes, each repainting only the lamps that
// changed (from the lamps' tiles on a standard screen, layer by layer on a denser one), are
// pixel for pixel what a full repaint of the window draws.
#include "test_support.h"

#include "LampLayout.h"

#include <QBackingStore>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using LampRepaint = WindowTest;

// The window's pixels as the platform holds them for the screen (not a fresh paint).
QImage onScreen(TForm1 &form)
{
    const auto *store = dynamic_cast<const QImage *>(form.backingStore()->paintDevice());
    return store ? store->convertToFormat(QImage::Format_RGB32) : QImage();
}

// Where two pictures of the window differ within the lamps' area, or "" where they agree.
std::string firstDifference(const QImage &shown, const QImage &expected, qreal ratio)
{
    if (shown.size() != expected.size())
        return "sizes differ: " + std::to_string(shown.width()) + "x" + std::to_string(shown.height()) + " and " +
               std::to_string(expected.width()) + "x" + std::to_string(expected.height());
    QRect lamps;
    for (const auto &box : lumaspruce::kLamps)
        lamps |= QRect(box.left, box.top, box.width, box.height);
    const QRect area = QRectF(QRectF(lamps).topLeft() * ratio, QRectF(lamps).bottomRight() * ratio).toAlignedRect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (shown.pixel(x, y) != expected.pixel(x, y))
                return "pixel (" + std::to_string(x) + "," + std::to_string(y) + ")";
        }
    }
    return "";
}

TEST_F(LampRepaint, RepaintedLampsMatchAFullRepaint)
{
    TForm1 form;
    showAndWait(form);
    std::mt19937 random(20261215);
    // Random changes, with runs where every lamp or no lamp changes, and the white of a lamp
    // that was never refreshed brought back on a few, so that new combinations keep coming.
    for (int round = 0; round < 40; ++round) {
        QSignalSpy repainted(&form, &TForm::repainted);
        std::vector<TColor> before;
        for (int k = 1; k <= NeuronCount; ++k)
            before.push_back(lamp(form, k)->BrushColor());
        for (int k = 1; k <= NeuronCount; ++k) {
            if (round % 13 == 5)
                NetworkState.States[k - 1] = -NetworkState.States[k - 1];
            else if (round % 13 != 9)
                NetworkState.States[k - 1] = random() % 2 ? 1 : -1;
        }
        form.RefreshLamps();
        if (round % 7 == 3)
            lamp(form, int(random() % NeuronCount) + 1)->SetBrushColor(clWhite);
        QTest::qWait(5);
        if (round % 10 == 9) {
            // A round that changed a lamp has its repaint on the way, unless it is done.
            bool changed = false;
            for (int k = 1; k <= NeuronCount; ++k)
                changed = changed || lamp(form, k)->BrushColor() != before[std::size_t(k - 1)];
            if (changed && repainted.isEmpty()) {
                ASSERT_TRUE(repainted.wait(5000)) << "no repaint after round " << round;
            }
            const std::string difference = firstDifference(onScreen(form), grabForm(form), form.devicePixelRatioF());
            ASSERT_EQ(difference, "") << "after round " << round;
        }
    }
}

} // namespace

namespace {

// A lamp change whose repaint was merged with another part of the window, and so painted
// layer by layer, leaves nothing behind: a later paint of just that lamp's box (a grab of it)
// draws it.
TEST_F(LampRepaint, ABoxPaintedAfterAMergedRepaintIsDrawn)
{
    TForm1 form;
    showAndWait(form);
    TShape *shape = lamp(form, 66);
    const TColor other = NetworkState.States[65] == 1 ? clRed : clLime;
    QSignalSpy repaints(&form, &TForm::repainted);
    shape->SetBrushColor(other);
    form.update(QRect(0, 700, 4, 4));
    ASSERT_TRUE(repaints.wait(2000));

    const QImage box = form.grab(shape->BoundsRect()).toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint centre = lampCentre(shape) - shape->BoundsRect().topLeft();
    EXPECT_EQ(box.pixel(centre * form.devicePixelRatioF()), rgbOf(other));
}

} // namespace

namespace {

// While the window cannot be seen (minimised here) a run's changes paint nothing; when it is
// seen again it is painted whole, with the lamps as they are then, and later changes are
// repainted as before.
TEST_F(LampRepaint, AWindowThatCannotBeSeenPaintsNothingAndIsPaintedWholeWhenSeenAgain)
{
    TForm1 form;
    showAndWait(form);
    form.showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.isMinimized(); }));
    QTest::qWait(50);

    QSignalSpy repainted(&form, &TForm::repainted);
    for (int round = 0; round < 5; ++round) {
        for (int k = 0; k < NeuronCount; ++k)
            NetworkState.States[k] = -NetworkState.States[k];
        form.RefreshLamps();
        QTest::qWait(20);
    }
    QTest::qWait(100);
    EXPECT_EQ(repainted.count(), 0) << "painted while minimised";

    form.showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !repainted.isEmpty(); }, 5000)) << "not painted when restored";
    QTest::qWait(20);
    EXPECT_EQ(firstDifference(onScreen(form), grabForm(form), form.devicePixelRatioF()), "") << "after the restore";

    repainted.clear();
    for (int k = 0; k < NeuronCount; ++k)
        NetworkState.States[k] = -NetworkState.States[k];
    form.RefreshLamps();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !repainted.isEmpty(); }, 5000)) << "a change after the restore";
    QTest::qWait(20);
    EXPECT_EQ(firstDifference(onScreen(form), grabForm(form), form.devicePixelRatioF()), "") << "after a change";
}

} // namespace
