// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "test_support.h"

#include "LampLayout.h"
#include "TImage.h"
#include "TJPEGImage.h"
#include "TLabel.h"
#include "TRadioGroup.h"
#include "TTimer.h"
#include "TTrackBar.h"
#include "assets.h"

#include <QElapsedTimer>
#include <QRadioButton>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace {

using lumaspruce::kButtons;
using lumaspruce::kModeItems;

// These serve both as ItemIndex values and as indexes into kModeItems, so they must follow the
// order of that table.
constexpr int kHopefield = 0;
constexpr int kRandom = 1;

// Compares raw bytes, so it is right only while TNetworkState holds plain values, with no pointers
// to follow and no padding that could differ between equal states.
bool sameNetwork(const TNetworkState &a, const TNetworkState &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

using AutomaticRun = WindowTest;

// No event loop runs in between, so the countdown cannot expire and start again; the test's
// own reading of the time bounds what the timer may report, however busy the machine is.
TEST_F(AutomaticRun, AnotherClickKeepsTheCountdownUnlessTheSliderMoved)
{
    TForm1 form;
    form.RadioGroup1->SetItemIndex(kHopefield);
    form.Button3Click(); // 200 ms at the start position
    // Started after the countdown began, so it never reads more than the countdown has run.
    QElapsedTimer sinceFirstClick;
    sinceFirstClick.start();
    // Long enough to tell the two outcomes apart: a countdown left alone has at most about 160 ms
    // to go, a restarted one close to 200.
    QThread::msleep(40);
    form.Button3Click();
    // Read before RemainingTime, so the time that passes between the two readings can only lower
    // the reported figure. If 41 ms have run, at most 159 may remain. The floor of 0 covers a
    // machine so slow that the countdown is already over.
    const qint64 ran = sinceFirstClick.elapsed();
    EXPECT_LE(form.Timer1->RemainingTime(), std::max<qint64>(0, 200 - ran)) << "restarted after " << ran << " ms";

    // Moving the slider from 10 to 9 shortens the interval from 200 to 180 ms. The click after it
    // is what has to start the new countdown.
    form.TrackBar1->SetPosition(9);
    // Started before the new countdown, so it never reads less than the countdown has run.
    QElapsedTimer sinceMove;
    sinceMove.start();
    form.Button3Click();
    // Here the remaining time is read first and the elapsed time after it. A delay between them
    // makes the lower bound looser, so it cannot fail the test wrongly.
    const int remaining = form.Timer1->RemainingTime();
    EXPECT_GE(remaining, 180 - sinceMove.elapsed()) << "the slider moved: a new countdown of 180 ms";
    EXPECT_EQ(form.Timer1->Interval(), 180);
    form.Button4Click();
}

// Counts the ticks of the run timer on their way to the form's handler.
struct TickCounter {
    int ticks = 0;
    // The lambda keeps `this`, so the counter must stay where it is and outlive every tick. Tests
    // declare it after the form and run no event loop once it is gone.
    explicit TickCounter(TForm1 &form)
    {
        // The capture takes the form's handler before the assignment replaces it. Without that the
        // handler would be lost and ticks would be counted but do nothing.
        form.Timer1->OnTimer = [this, &form, handler = form.Timer1->OnTimer] {
            ++ticks;
            handler();
            (void)form;
        };
    }
};

TEST_F(AutomaticRun, ModeIsReadAfreshAtEveryTick)
{
    TForm1 form;
    TickCounter counter(form);
    form.TrackBar1->SetPosition(1);
    form.Button3Click(); // Random: a new network at once
    // click() works at once, without the event loop, so no tick can come between the drawing of
    // the network and the change of mode.
    form.RadioGroup1->button(kHopefield)->click();
    // Taken before any tick has run, so it is the network as drawn. It is kept on the heap, not on
    // the test's stack.
    const auto lastDrawn = std::make_unique<TNetworkState>(NetworkState);
    // More than one tick may have passed when the wait ends, which is why the sweeps below follow
    // the counter instead of assuming one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.ticks >= 1; }));
    form.Button4Click();

    // Every tick since the switch swept the last randomly drawn network by rows.
    for (int t = 0; t < counter.ticks; ++t)
        SweepRows(*lastDrawn);
    // Had the run kept the mode it was started with, a tick would have drawn a new random network
    // and the states would differ.
    EXPECT_TRUE(sameNetwork(NetworkState, *lastDrawn));
}

TEST_F(AutomaticRun, RunsOnWhileMinimised)
{
    TForm1 form;
    TickCounter counter(form);
    showAndWait(form);
    form.TrackBar1->SetPosition(1);
    form.Button3Click();
    form.showMinimized();
    // The ten seconds are only an upper limit for a slow machine; the wait ends as soon as the
    // third tick is counted.
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.ticks >= 3; }, 10'000)) << "ticks while minimised";
    EXPECT_TRUE(form.Timer1->Enabled());
    // The count at this moment is the base for the next wait, so ticks from the minimised time
    // cannot satisfy it.
    const auto whileMinimised = counter.ticks;
    form.showNormal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.ticks > whileMinimised; }, 10'000)) << "ticks after restoring";
    form.Button4Click();
}

using Slider = WindowTest;

TEST_F(Slider, LeftClicksInTheChannelPageOtherButtonsDoNothing)
{
    TForm1 form;
    showAndWait(form);
    // A point in the middle of the slider's width, 12 pixels below its top, away from the thumb at
    // position 10.
    const QPoint nearTop(form.TrackBar1->width() / 2, 12);
    // These buttons go first, so both are checked against the untouched start position of 10.
    for (Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton}) {
        QTest::mouseClick(form.TrackBar1, button, {}, nearTop);
        EXPECT_EQ(form.TrackBar1->Position(), 10) << button;
    }
    QTest::mouseClick(form.TrackBar1, Qt::LeftButton, {}, nearTop);
    // One page is 2 steps, and a click near the top lowers the value from 10 to 8: small positions
    // lie at the top.
    EXPECT_EQ(form.TrackBar1->Position(), 8);
}

TEST_F(Slider, HasItsRangeAndBox)
{
    TForm1 form;
    EXPECT_EQ(form.TrackBar1->geometry(), toQRect(lumaspruce::kSlider));
    // The box ends at 976 + 41 = 1017, two columns beyond the 1015-pixel window, so its right edge
    // is cut off.
    EXPECT_EQ(form.TrackBar1->geometry(), QRect(976, 0, 41, 193)) << "the layout table's figure";
    EXPECT_EQ(form.TrackBar1->minimum(), 1);
    EXPECT_EQ(form.TrackBar1->maximum(), 10);
    EXPECT_EQ(form.TrackBar1->Position(), 10);
    EXPECT_EQ(form.TrackBar1->orientation(), Qt::Vertical);
    // The selection covers the whole range, from 1 to 10.
    EXPECT_EQ(form.TrackBar1->SelStart(), 1);
    EXPECT_EQ(form.TrackBar1->SelEnd(), 10);
}

using ModeGroup = WindowTest;

TEST_F(ModeGroup, ClickingAnItemSelectsIt)
{
    TForm1 form;
    showAndWait(form);
    EXPECT_EQ(form.RadioGroup1->ItemIndex(), kRandom);
    EXPECT_EQ(form.RadioGroup1->geometry(), toQRect(lumaspruce::kModeGroup));
    EXPECT_EQ(form.RadioGroup1->geometry(), QRect(136, 80, 81, 57)) << "the layout table's figure";
    // Text and box are both compared with the table entry of the same index; the captions are then
    // checked again as literals, independent of the table.
    for (int index : {kHopefield, kRandom}) {
        EXPECT_EQ(form.RadioGroup1->button(index)->text(), kModeItems[index].caption);
        EXPECT_EQ(form.RadioGroup1->button(index)->geometry(), toQRect(kModeItems[index].box));
    }
    QRadioButton *hopefield = form.RadioGroup1->button(kHopefield);
    QRadioButton *random = form.RadioGroup1->button(kRandom);
    EXPECT_EQ(hopefield->text(), "Hopefield");
    EXPECT_EQ(random->text(), "Random");

    QTest::mouseClick(hopefield, Qt::LeftButton);
    EXPECT_EQ(form.RadioGroup1->ItemIndex(), kHopefield);
    // Going back to Random matters for the Tab check below, since the checked button is the one
    // that takes the focus.
    QTest::mouseClick(random, Qt::LeftButton);
    EXPECT_EQ(form.RadioGroup1->ItemIndex(), kRandom);

    // Second in the focus order, after the slider.
    form.TrackBar1->setFocus();
    QTest::keyClick(&form, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), random);

    const QImage shot = grabForm(form);
    EXPECT_EQ(shot.pixel(lumaspruce::kModeGroup.left + 40, lumaspruce::kModeGroup.top + 3), qRgb(128, 128, 128))
        << "grey background";
}

using PictureButtons = WindowTest;

// A point `dx`, `dy` pixels into a button's box.
QPoint into(const lumaspruce::PanelButton &button, int dx, int dy)
{
    // Offsets start at 0, so in a box 49 pixels wide the last column is `dx` 48.
    return QPoint(button.box.left + dx, button.box.top + dy);
}

TEST_F(PictureButtons, RunTheirCommandOnAReleaseInside)
{
    // The names are bound by position, so the table's order gives them their meaning. A table of
    // another length would not compile.
    const auto &[generate, next, automatically, stop] = kButtons;
    TForm1 form;
    showAndWait(form);
    // Activation has read the clock already, so the count is taken after the form is shown. From
    // here one more read stands for one more generated network.
    const int afterActivation = clockReads;
    const QPoint generateMiddle = into(generate, 24, 24);
    QTest::mousePress(&form, Qt::LeftButton, {}, generateMiddle);
    // 100 pixels further right and down is well outside the box, so the press has no release to
    // complete it.
    QTest::mouseRelease(&form, Qt::LeftButton, {}, generateMiddle + QPoint(100, 100));
    EXPECT_EQ(clockReads, afterActivation) << "released outside: nothing runs";
    QTest::mouseClick(&form, Qt::LeftButton, {}, generateMiddle);
    EXPECT_EQ(clockReads, afterActivation + 1);

    // In Random mode starting a run would draw a new network; Hopefield keeps the current one and
    // sweeps it.
    form.RadioGroup1->SetItemIndex(kHopefield);
    QTest::mouseClick(&form, Qt::LeftButton, {}, into(automatically, 10, 10));
    EXPECT_TRUE(form.Timer1->Enabled());
    QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(stop.box.right(), stop.box.bottom())); // its last pixel
    EXPECT_FALSE(form.Timer1->Enabled());

    // Taken after the run has stopped, as a tick would change the network behind the copy.
    const auto before = std::make_unique<TNetworkState>(NetworkState);
    QTest::mouseClick(&form, Qt::LeftButton, {}, into(next, 1, 1));
    // A single step sweeps by columns, whereas the ticks of a run sweep by rows. The copy goes
    // through the same sweep and must end up equal.
    SweepColumns(*before);
    EXPECT_TRUE(sameNetwork(NetworkState, *before));
    for (const auto &button : kButtons)
        EXPECT_EQ(form.findChild<TImage *>(button.name)->Cursor, crHandPoint) << button.name;
}

TEST_F(PictureButtons, ShowTheIconStretchedOrCutAsTheirBoxesSay)
{
    TForm1 form;
    const QImage shot = grabForm(form);
    TJPEGImage icon;
    // Decoding the same embedded picture with the same class gives exact pixels to compare, with
    // no tolerance for JPEG losses.
    icon.LoadFromMemory(kButtonJpeg, kButtonJpegSize, "button");
    const QImage iconPixels = icon.Bitmap();
    TJPEGImage background;
    background.LoadFromMemory(kBackgroundJpeg, kBackgroundJpegSize, "background");
    const QImage photo = background.Bitmap();

    for (const auto &button : kButtons) {
        EXPECT_EQ(form.findChild<TImage *>(button.name)->BoundsRect(), toQRect(button.box)) << button.name;
        EXPECT_EQ(form.findChild<TImage *>(button.name)->Stretch(), button.stretch) << button.name;
        // Scaled pixels no longer equal the icon's own, so only the unstretched boxes are compared
        // pixel by pixel.
        if (button.stretch)
            continue;
        const int left = button.box.left, top = button.box.top;
        // Column 48 is the last of the box. Every seventh row is sampled, from 0 to 42.
        for (int y = 0; y < 48; y += 7)
            EXPECT_EQ(shot.pixel(left + 48, top + y), iconPixels.pixel(48, y)) << "column 48 is the icon's";
        // The icon has no row 48, so the box's bottom row stays transparent. Every sixth column
        // from 0 to 48 must match the photograph, shifted as the window shows it.
        for (int x = 0; x < 49; x += 6)
            EXPECT_EQ(shot.pixel(left + x, top + 48), photo.pixel(left + x + lumaspruce::kPhotoShiftX, top + 48))
                << "bottom row shows the photo";
    }
    EXPECT_EQ(form.Image2->BoundsRect(), QRect(8, 8, 49, 49)) << "the layout table's figure";
    EXPECT_TRUE(form.Image2->Stretch());
    // Three pictures known to be unstretched, so the comparisons above cannot all have been
    // skipped.
    for (const char *name : {"Image3", "Image4", "Image5"})
        EXPECT_FALSE(form.findChild<TImage *>(name)->Stretch()) << name;
    // Stretched: the icon's white ground reaches the box's bottom-right corner.
    EXPECT_GT(qGray(shot.pixel(form.Image2->BoundsRect().bottomRight())), 230);
}

using Captions = WindowTest;

TEST_F(Captions, AreBoldThirteenPixelTextAtTheirPlaces)
{
    TForm1 form;
    const std::pair<TLabel *, lumaspruce::PanelCaption> captions[] = {{form.Label1, kButtons[0].caption},
                                                                      {form.Label2, kButtons[1].caption},
                                                                      {form.Label3, kButtons[2].caption},
                                                                      {form.Label4, kButtons[3].caption},
                                                                      {form.Label5, lumaspruce::kSpeedCaption}};
    EXPECT_EQ(form.Label5->Caption(), "Speed of ILLUMINATION") << "the layout table's text";
    EXPECT_EQ(form.Label5->BoundsRect().topLeft(), QPoint(792, 8)) << "the layout table's figure";
    // One grab serves all five captions.
    const QImage shot = grabForm(form);
    for (const auto &[label, c] : captions) {
        EXPECT_EQ(label->objectName(), c.name);
        // Only the top left corner is fixed; the extent of the text depends on the font at hand.
        EXPECT_EQ(label->BoundsRect().topLeft(), QPoint(c.left, c.top)) << c.text;
        EXPECT_EQ(label->Caption(), c.text);
        EXPECT_TRUE(label->Font().bold());
        EXPECT_EQ(label->Font().pixelSize(), 13);
        int dark = 0;
        const QRect box = label->BoundsRect();
        // Each comparison adds 1 for a nearly black pixel. A count above 20 shows that text was
        // drawn without relying on the exact shape of the letters.
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                dark += qGray(shot.pixel(x, y)) < 40;
        EXPECT_GT(dark, 20) << c.text << " is drawn";
    }
    // right() is the label's last column, so being less than the slider's x means that they share
    // no column.
    EXPECT_LT(form.Label5->BoundsRect().right(), form.TrackBar1->x()) << "not hidden by the slider";
}

} // namespace
