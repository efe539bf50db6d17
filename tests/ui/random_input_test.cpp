// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
// Drives the real window with a long seeded sequence of user actions and checks, after every
// one, the rules that must always hold against the tables' model of what the user did
// (RunModel in command_cases.h).
#include "test_support.h"

#include "TRadioGroup.h"
#include "TTimer.h"
#include "TTrackBar.h"
#include "command_cases.h"

#include <QMouseEvent>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using commandcases::RunEvent;
using commandcases::RunModel;
using commandcases::SliderKeyCase;

class RandomUser {
public:
    RandomUser(TForm1 &form, std::uint64_t seed) : form_(form), random_(seed)
    {
        // Ticks that the event loop delivers between actions are steps the model must know of.
        form_.Timer1->OnTimer = [this, handler = form_.Timer1->OnTimer] {
            model_.play({RunEvent::Tick});
            handler();
        };
    }

    // Runs one action; returns its name and whether it may redraw the weights.
    std::string act()
    {
        const int command = int(random_.draw(4));
        const lumaspruce::Box &box = lumaspruce::kButtons[command].box;
        const int dx = int(random_.draw(box.width)); // one statement each: a fixed order of draws
        const int dy = int(random_.draw(box.height));
        const QPoint button(box.left + dx, box.top + dy);
        switch (random_.draw(12)) {
        case 0:
        case 1:
            QTest::mouseClick(&form_, Qt::LeftButton, {}, button);
            run(command);
            return "click on button " + std::to_string(command);
        case 2:
            QTest::mousePress(&form_, Qt::LeftButton, {}, button);
            QTest::mouseRelease(&form_, Qt::LeftButton, {}, QPoint(300 + int(random_.draw(500)), 200));
            return "press on button " + std::to_string(command) + ", release outside";
        case 3:
            QTest::mousePress(&form_, Qt::LeftButton, {}, QPoint(20 + int(random_.draw(900)), 300));
            QTest::mouseRelease(&form_, Qt::LeftButton, {}, button);
            return "press outside, release on button " + std::to_string(command);
        case 4: {
            QTest::mousePress(&form_, Qt::LeftButton, {}, button);
            QTest::mouseRelease(&form_, Qt::LeftButton, {}, button);
            QTest::mousePress(&form_, Qt::LeftButton, {}, button);
            QMouseEvent doubleClick(QEvent::MouseButtonDblClick, button, form_.mapToGlobal(button), Qt::LeftButton,
                                    Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&form_, &doubleClick);
            QTest::mouseRelease(&form_, Qt::LeftButton, {}, button);
            run(command);
            return "double-click on button " + std::to_string(command);
        }
        case 5: {
            const int item = int(random_.draw(2));
            QTest::mouseClick(form_.RadioGroup1->button(item), Qt::LeftButton);
            model_.play({RunEvent::Mode, 0, item});
            return "click on mode item " + std::to_string(item);
        }
        case 6: {
            static const Qt::Key keys[] = {Qt::Key_Up,     Qt::Key_Down,     Qt::Key_Left, Qt::Key_Right,
                                           Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
            const auto index = random_.draw(8);
            QTest::keyClick(form_.TrackBar1, keys[index]);
            model_.press(SliderKeyCase::Key(index)); // the table's keys, in the same order
            return "slider key " + std::to_string(keys[index]);
        }
        case 7: {
            // A click in the channel above or below the thumb pages towards it; other buttons
            // do nothing.
            const QRect thumb = form_.TrackBar1->ThumbRect();
            const bool above = thumb.top() > 8 && (thumb.bottom() > 180 || random_.draw(2) == 0);
            const QPoint at(form_.TrackBar1->width() / 2, above ? thumb.top() - 4 : thumb.bottom() + 4);
            const Qt::MouseButton mouse = random_.draw(3) == 0 ? Qt::RightButton : Qt::LeftButton;
            QTest::mouseClick(form_.TrackBar1, mouse, {}, at);
            if (mouse == Qt::LeftButton) // as Page Up and Page Down
                model_.press(above ? SliderKeyCase::PageUp : SliderKeyCase::PageDown);
            return std::string("channel click ") + (above ? "above" : "below");
        }
        case 8: {
            const QPoint from = form_.TrackBar1->ThumbRect().center();
            const QPoint to(from.x(), 10 + int(random_.draw(175)));
            QTest::mousePress(form_.TrackBar1, Qt::LeftButton, {}, from);
            QTest::mouseMove(form_.TrackBar1, to);
            QTest::mouseRelease(form_.TrackBar1, Qt::LeftButton, {}, to);
            model_.play({RunEvent::Slider, 0, form_.TrackBar1->Position()});
            return "drag the thumb";
        }
        case 9:
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form_,
                            random_.draw(2) ? Qt::Key_Tab : Qt::Key_Backtab);
            return "move the focus";
        case 10:
            form_.showMinimized();
            QCoreApplication::processEvents();
            form_.showNormal();
            return "minimise and restore";
        default:
            // Let the event loop deliver what is due (paints, perhaps a tick), and let the
            // timer expire once more if it runs.
            QCoreApplication::processEvents();
            if (model_.running)
                form_.Timer1->OnTimer();
            return "tick";
        }
    }

    void run(int command)
    {
        static constexpr RunEvent::Kind kCommands[] = {RunEvent::Generate, RunEvent::Next, RunEvent::Automatically,
                                                       RunEvent::Stop};
        model_.play({kCommands[command]});
    }

    // Whether anything since the last call was allowed to draw new weights: a generation.
    bool takeWeightsMayChange()
    {
        const bool may = model_.engineCalls.find('G', callsSeen_) != std::string::npos;
        callsSeen_ = model_.engineCalls.size();
        return may;
    }

    const RunModel &model() const { return model_; }

private:
    TForm1 &form_;
    RandomSource random_;
    RunModel model_;
    std::size_t callsSeen_ = 0;
};

using RandomInput = WindowTest;

TEST_F(RandomInput, TwentyThousandActionsKeepEveryRule)
{
    constexpr std::uint64_t seed = 20261215;
    constexpr int actions = 20'000;
    TForm1 form;
    showAndWait(form);
    RandomUser input(form, seed);
    auto weights = std::make_unique<TNetworkState>(NetworkState);

    for (int i = 0; i < actions; ++i) {
        const std::string action = input.act();
        const RunModel &model = input.model();
        const auto where = [&] {
            return "seed " + std::to_string(seed) + ", action " + std::to_string(i) + " (" + action + ")";
        };

        for (int k = 1; k <= NeuronCount; ++k) {
            const int state = NetworkState.States[k - 1];
            ASSERT_TRUE(state == 1 || state == -1) << where();
            ASSERT_EQ(lamp(form, k)->BrushColor(), LampColour(state)) << "Shape" << k << ", " << where();
        }
        ASSERT_EQ(form.Timer1->Enabled(), model.running) << where();
        ASSERT_EQ(form.Timer1->Interval(), model.interval) << where();
        ASSERT_EQ(form.TrackBar1->Position(), model.slider) << where();
        ASSERT_EQ(form.RadioGroup1->ItemIndex(), model.mode) << where();
        // A minimised window's Random tick leaves the new network's weights to be drawn when
        // first needed; the network the tick drew is the completed one.
        CompleteNetwork();
        const bool weightsChanged = std::memcmp(weights->Weights, NetworkState.Weights, sizeof weights->Weights) != 0;
        ASSERT_TRUE(!weightsChanged || input.takeWeightsMayChange()) << "weights changed: " << where();
        if (weightsChanged)
            std::memcpy(weights->Weights, NetworkState.Weights, sizeof weights->Weights);
        input.takeWeightsMayChange();
    }
    form.Button4Click();
}

} // namespace
