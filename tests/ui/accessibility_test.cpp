// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "test_support.h"

#include "TAnnouncements.h"
#include "TFormAccessible.h"
#include "TImage.h"
#include "TRadioGroup.h"
#include "TTimer.h"
#include "TTrackBar.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleOptionSlider>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every accessible descendant of the window by name, with its role.
void collect(QAccessibleInterface *node, std::map<QString, QAccessibleInterface *> &byName)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        // An ASSERT returns from the current call only, so a null child ends the walk of this node
        // while the callers go on with its siblings.
        ASSERT_NE(child, nullptr);
        // child and indexOfChild must be inverses of each other: a child reached at index i has to
        // report i back.
        EXPECT_EQ(node->indexOfChild(child), i);
        // The key is the name alone, so nodes that share a name share one entry and the last one
        // visited stays. A parent is stored before its descendants, so a descendant of the same
        // name replaces it.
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
        // The count check comes first because operator[] inserts a null pointer for a name that is
        // not there, and the next line would dereference it.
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
    // The form is not shown in this test, so no activation has drawn a network and the lamps still
    // read white. Lamp names count from 1.
    for (int k = 1; k <= NeuronCount; ++k)
        EXPECT_TRUE(byName.count(QStringLiteral("Lamp %1: white").arg(k))) << k;

    QAccessibleInterface *lamp20 = byName["Lamp 20: white"];
    // An accessible rect is in screen coordinates, so the lamp's place in the window goes through
    // mapToGlobal before the comparison.
    EXPECT_EQ(lamp20->rect(), QRect(form.mapToGlobal(QPoint(649, 288)), QSize(15, 17)));
    // The lamps hang under the board and the board under the window, so a lamp is two steps below
    // the form.
    EXPECT_EQ(lamp20->parent()->object(), form.LampBoard);
    EXPECT_EQ(lamp20->parent()->parent()->object(), &form);
}

TEST_F(Accessibility, PressingAButtonRunsItsCommand)
{
    TForm1 form;
    // The timer is switched on first, so that the last check can see the command switch it off.
    form.Timer1->SetEnabled(true);
    // The copy is taken before the press and then gets one column sweep of its own, which is the
    // result Next must leave in NetworkState.
    auto before = std::make_unique<TNetworkState>(NetworkState);
    std::map<QString, QAccessibleInterface *> byName;
    collect(QAccessible::queryAccessibleInterface(&form), byName);
    QAccessibleActionInterface *next = byName["Next"]->actionInterface();
    next->doAction(QAccessibleActionInterface::pressAction());
    SweepColumns(*before);
    // The test runs no event loop after doAction, so the command's effect must be in place by the
    // time that call returns.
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
    ASSERT_GE(window->indexOfChild(QAccessible::queryAccessibleInterface(form.LampBoard)), 0);
    ASSERT_GE(lamp17->parent()->indexOfChild(lamp17), 0);
    const auto colourOf = [](int state) { return state == 1 ? QStringLiteral("green") : QStringLiteral("red"); };
    // Lamp k shows States[k - 1], so lamp 17 belongs to index 16.
    EXPECT_EQ(lamp17->text(QAccessible::Name), "Lamp 17: " + colourOf(NetworkState.States[16]));

    struct PaintRecorder : QObject {
        QRegion painted;
        bool eventFilter(QObject *, QEvent *e) override
        {
            // The type check is what makes the cast below valid. Regions add up over all paints of
            // the form, and returning false lets each event go on to it.
            if (e->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent *>(e)->region();
            return false;
        }
    } recorder;
    // Lets paints left over from showing the window finish before the recorder is installed;
    // otherwise they would count as part of the refresh.
    QTest::qWait(20);
    form.installEventFilter(&recorder);
    // Changing the sign turns +1 into -1 or back, so exactly one lamp changes colour.
    NetworkState.States[16] = -NetworkState.States[16];
    form.RefreshLamps();
    EXPECT_EQ(lamp17->text(QAccessible::Name), "Lamp 17: " + colourOf(NetworkState.States[16]));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.painted.isEmpty(); }));
    // The wait above ends at the first paint; this one leaves time for any surplus paint to arrive
    // and be recorded.
    QTest::qWait(20);
    EXPECT_EQ(recorder.painted, QRegion(lamp(form, 17)->BoundsRect()));
    form.removeEventFilter(&recorder);
}

// The status line says when a command ended a run, whichever command it was, and only then; the
// words lead the summary until the next change.
TEST_F(Accessibility, TheStatusLineSaysARunWasStoppedUntilTheNextChange)
{
    struct Case {
        const char *name;
        TImage *TForm1::*button;
    };
    const Case cases[] = {{"Stop", &TForm1::Image5}, {"Generate", &TForm1::Image2}, {"Next", &TForm1::Image3}};
    const QRegularExpression summary(QStringLiteral("^\\d+ of 100 lamps green$"));
    const QString stopped = QString::fromLatin1(kRunStoppedText) + QLatin1Char(' ');
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TForm1 form;
        (form.*c.button)->click();
        EXPECT_TRUE(summary.match(form.LampSummary->Text()).hasMatch())
            << "while stopped: " << qPrintable(form.LampSummary->Text());
        form.Image4->click();
        EXPECT_TRUE(summary.match(form.LampSummary->Text()).hasMatch())
            << "running: " << qPrintable(form.LampSummary->Text());
        (form.*c.button)->click();
        const QString text = form.LampSummary->Text();
        EXPECT_FALSE(form.Timer1->Enabled());
        EXPECT_TRUE(text.startsWith(stopped) && summary.match(text.mid(stopped.size())).hasMatch()) << qPrintable(text);
        form.Image2->click();
        EXPECT_TRUE(summary.match(form.LampSummary->Text()).hasMatch())
            << "the next command: " << qPrintable(form.LampSummary->Text());
    }
}

// The four commands from the keyboard, with the focus on the slider and on the mode group;
// neither the slider nor the mode changes with them.
TEST_F(Accessibility, AltAndTheCaptionsFirstLetterRunsEachCommand)
{
    struct Case {
        const char *name;
        Qt::Key key;
        const char *caption;
    };
    const Case cases[] = {{"Generate", Qt::Key_G, "Generate"},
                          {"Next", Qt::Key_N, "Next"},
                          {"Automatically", Qt::Key_A, "Automatically"},
                          {"Stop", Qt::Key_S, "Stop"}};
    TForm1 form;
    showAndWait(form);
    std::map<QString, QAccessibleInterface *> byName;
    collect(QAccessible::queryAccessibleInterface(&form), byName);
    // The casts give both list entries the one type that a braced range needs. Button 1 is the
    // item that the checks below expect to stay selected.
    for (QWidget *focus :
         {static_cast<QWidget *>(form.TrackBar1), static_cast<QWidget *>(form.RadioGroup1->button(1))}) {
        for (const Case &c : cases) {
            focus->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return focus->hasFocus(); }));
            form.Timer1->SetEnabled(c.key == Qt::Key_S); // Stop shows only on a running timer
            // Both copies are taken after the wait for focus, because that wait can run the event
            // loop and a timer left on by Automatically could tick in it.
            auto before = std::make_unique<TNetworkState>(NetworkState);
            auto expected = std::make_unique<TNetworkState>(NetworkState);
            if (c.key == Qt::Key_N)
                SweepColumns(*expected);
            const int position = form.TrackBar1->Position();
            QTest::keyClick(focus, c.key, Qt::AltModifier);
            // Only Automatically leaves the timer on. Stop starts with it on and must end with it
            // off; Generate and Next start with it off and must not start it.
            const bool running = c.key == Qt::Key_A;
            EXPECT_EQ(form.Timer1->Enabled(), running) << c.name << " on " << focus->objectName().toStdString();
            if (c.key == Qt::Key_N) {
                EXPECT_EQ(std::memcmp(expected->States, NetworkState.States, sizeof expected->States), 0) << c.name;
            }
            if (c.key == Qt::Key_G) {
                EXPECT_NE(std::memcmp(before->Weights, NetworkState.Weights, sizeof before->Weights), 0) << c.name;
            }
            if (c.key == Qt::Key_S) {
                EXPECT_EQ(std::memcmp(before->States, NetworkState.States, sizeof before->States), 0) << c.name;
            }
            EXPECT_EQ(form.TrackBar1->Position(), position) << c.name;
            EXPECT_EQ(form.RadioGroup1->ItemIndex(), 1) << c.name;
            EXPECT_TRUE(focus->hasFocus()) << c.name;

            QAccessibleActionInterface *press = byName[c.caption]->actionInterface();
            ASSERT_NE(press, nullptr);
            // The shortcut announced must be the one just pressed: for Generate, Qt::ALT |
            // Qt::Key_G gives "Alt+G". Portable text keeps the comparison independent of the
            // system's language.
            EXPECT_EQ(press->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                      QStringList {QKeySequence(Qt::ALT | c.key).toString(QKeySequence::PortableText)})
                << c.name;
        }
    }
    form.Timer1->SetEnabled(false);
}

// The slider holds the focus from the start, and shows it before any key has been pressed.
TEST_F(Accessibility, TheSliderShowsItsFocusFromTheStart)
{
    TForm1 form;
    showAndWait(form);
    ASSERT_TRUE(form.TrackBar1->hasFocus());
    QStyleOptionSlider option;
    option.initFrom(form.TrackBar1);
    // initFrom sets this flag from the window's keyboard focus attribute, which styles may consult
    // before they draw a focus frame.
    EXPECT_TRUE(option.state & QStyle::State_KeyboardFocusChange);
    // Comparing grabs with and without focus shows that some indicator is drawn without tying the
    // test to the style's pixels.
    const QImage focused = form.TrackBar1->grab().toImage();
    form.TrackBar1->clearFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.TrackBar1->hasFocus(); }));
    EXPECT_NE(form.TrackBar1->grab().toImage(), focused) << "no focus indicator drawn";
}

// Tab from the slider lands on the selected item, whichever that is, and Tab again leaves the
// group for the slider.
TEST_F(Accessibility, TabIntoTheModeGroupLandsOnTheSelectedItem)
{
    TForm1 form;
    showAndWait(form);
    // The sequence covers both items and a return to the first choice, so a tab stop stuck on an
    // earlier selection fails.
    for (int selected : {1, 0, 1}) {
        form.RadioGroup1->SetItemIndex(selected);
        form.TrackBar1->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(form.TrackBar1, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), form.RadioGroup1->button(selected)) << selected;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), form.TrackBar1) << selected;
        // Backtab from the slider must reach the selected item too, so the group is entered
        // correctly from either side.
        QTest::keyClick(form.TrackBar1, Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), form.RadioGroup1->button(selected)) << selected;
    }
    // The arrow keys move the selection, and Tab then comes back to the new one.
    form.RadioGroup1->button(1)->setFocus(Qt::TabFocusReason);
    // Up from item 1 selects item 0, so the Tab that follows must land on button 0.
    QTest::keyClick(form.RadioGroup1->button(1), Qt::Key_Up);
    EXPECT_EQ(form.RadioGroup1->ItemIndex(), 0);
    form.TrackBar1->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form.TrackBar1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.RadioGroup1->button(0));
}

TEST_F(Accessibility, SliderSaysWhatAPositionMeansAndTheModeGroupIsAGrouping)
{
    struct Case {
        int position;
        const char *value;
        const char *description;
    };
    // A step lasts 20 ms times the position: 10 gives 200 ms, 4 gives 80 ms and 1 gives 20 ms.
    // Only the two ends carry an extra word, and the value text is the position followed by the
    // description.
    const Case cases[] = {{10, "10, slowest: 200 ms a step", "slowest: 200 ms a step"},
                          {4, "4, 80 ms a step", "80 ms a step"},
                          {1, "1, fastest: 20 ms a step", "fastest: 20 ms a step"}};
    TForm1 form;
    QAccessibleInterface *slider = QAccessible::queryAccessibleInterface(form.TrackBar1);
    ASSERT_EQ(slider->role(), QAccessible::Slider);
    ASSERT_NE(slider->valueInterface(), nullptr);
    for (const Case &c : cases) {
        form.TrackBar1->SetPosition(c.position);
        EXPECT_EQ(slider->text(QAccessible::Value), c.value);
        EXPECT_EQ(slider->text(QAccessible::Description), c.description);
        // The numeric value stays the bare position, although the text value carries the
        // explanation as well.
        EXPECT_EQ(slider->valueInterface()->currentValue().toInt(), c.position);
    }
    EXPECT_EQ(slider->text(QAccessible::Name), "Speed of ILLUMINATION");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form.RadioGroup1)->role(), QAccessible::Grouping);
}

// What assistive technology is told while the platform's accessibility is on: the name changes
// sent, by the object they are sent for. Restores the platform's state and Qt's handler.
class ToldNames {
public:
    ToldNames()
        : platform_(QGuiApplicationPrivate::platformIntegration()->accessibility()), wasActive_(platform_->isActive())
    {
        told().clear();
        previous_ = QAccessible::installUpdateHandler(&record);
        platform_->setActive(true);
    }
    ~ToldNames()
    {
        platform_->setActive(wasActive_);
        QAccessible::installUpdateHandler(previous_);
    }
    ToldNames(const ToldNames &) = delete;
    ToldNames &operator=(const ToldNames &) = delete;

    static std::vector<std::pair<const QObject *, QString>> &told()
    {
        static std::vector<std::pair<const QObject *, QString>> events;
        return events;
    }

private:
    static void record(QAccessibleEvent *event)
    {
        if (event->type() == QAccessible::NameChanged)
            told().emplace_back(event->object(), event->accessibleInterface()->text(QAccessible::Name));
    }

    QPlatformAccessibility *platform_;
    bool wasActive_;
    QAccessible::UpdateHandler previous_ = nullptr;
};

// A run changes the summary's text at every step, while assistive technology is told at most once
// a second and reads the text when it gets to that summary, which may be steps later. So the
// run's end is told whenever the run went on after the last summary, also where the lamps count
// as they did when it was sent; a Stop with no step since the last summary tells nothing.
TEST(AccessibleSummary, ARunsEndIsToldWheneverTheRunWentOnAfterTheLastSummary)
{
    struct Case {
        const char *what;
        std::vector<QString> stepsAfterTheLastSummary;
        bool toldAtStop;
    } cases[] = {
        {"steps that end on the text last sent", {"7 of 100 lamps green", "5 of 100 lamps green"}, true},
        {"steps that end on another text", {"7 of 100 lamps green"}, true},
        {"no step since the last summary", {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ToldNames names;
        TForm form;
        QString text = QStringLiteral("3 of 100 lamps green");
        TAccessibleNode board(&form, "Board", TAccessibleRole::Group, [] { return QStringLiteral("Lamps"); });
        TAccessibleNode summary(&form, "Summary", TAccessibleRole::StatusLine, [&text] { return text; });
        summary.Group = &board;
        // A command tells its summary at once: this is the last summary before the run.
        summary.Command("Next", [&text] { text = QStringLiteral("5 of 100 lamps green"); });
        ASSERT_EQ(names.told().size(), 1U);
        EXPECT_EQ(names.told().back().second, "5 of 100 lamps green");
        for (const QString &step : c.stepsAfterTheLastSummary)
            summary.RunStep([&text, &step] { text = step; });
        summary.Stop([] {});
        std::vector<std::string> toldAtStop;
        for (std::size_t k = 1; k < names.told().size(); ++k) {
            EXPECT_EQ(names.told()[k].first, &summary);
            toldAtStop.push_back(names.told()[k].second.toStdString());
        }
        const std::vector<std::string> expected {std::string(kRunStoppedText) + " " + text.toStdString()};
        EXPECT_EQ(toldAtStop, c.toldAtStop ? expected : std::vector<std::string> {});
    }
}

} // namespace
