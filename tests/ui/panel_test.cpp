#include "test_support.h"

#include "TImage.h"
#include "TJPEGImage.h"
#include "TLabel.h"
#include "TRadioGroup.h"
#include "TTimer.h"
#include "TTrackBar.h"
#include "assets.h"

#include <QRadioButton>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

enum class Command { Generate, Next, Automatically, Stop };
enum class Effect { Drawn, SweptByColumns, SweptByRows, Unchanged };
constexpr int kHopefield = 0;
constexpr int kRandom = 1;

void run(TForm1 &form, Command c)
{
    switch (c) {
    case Command::Generate: form.Button1Click(); break;
    case Command::Next: form.Button2Click(); break;
    case Command::Automatically: form.Button3Click(); break;
    case Command::Stop: form.Button4Click(); break;
    }
}

bool sameNetwork(const TNetworkState &a, const TNetworkState &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct CommandCase {
    const char *name;
    Command command;
    bool running;
    int mode;
    bool timerAfter;
    Effect effect;
};

class Commands : public ::testing::TestWithParam<CommandCase> { };

TEST_P(Commands, SetTheTimerAndRunOneEngineOperation)
{
    const CommandCase &c = GetParam();
    CountingClock clock;
    CountingClock::value = 777;
    TForm1 form;
    form.RadioGroup1->SetItemIndex(kHopefield);
    GenerateNetwork();
    if (c.running)
        form.Button3Click();
    form.TrackBar1->SetPosition(4);
    form.RadioGroup1->SetItemIndex(c.mode);
    ASSERT_EQ(form.Timer1->Enabled(), c.running);

    CountingClock::value = 4242;
    const auto before = std::make_unique<TNetworkState>(NetworkState);
    run(form, c.command);

    EXPECT_EQ(form.Timer1->Enabled(), c.timerAfter) << c.name;
    if (c.command == Command::Automatically) {
        EXPECT_EQ(form.Timer1->Interval(), 80) << c.name;
    }

    auto expected = std::make_unique<TNetworkState>(*before);
    switch (c.effect) {
    case Effect::Drawn: {
        RandomSource seeded(4242);
        DrawNetwork(*expected, seeded);
        break;
    }
    case Effect::SweptByColumns: SweepColumns(*expected); break;
    case Effect::SweptByRows: SweepRows(*expected); break;
    case Effect::Unchanged: break;
    }
    EXPECT_TRUE(sameNetwork(NetworkState, *expected)) << c.name;
    for (int k = 1; k <= NeuronCount; ++k)
        ASSERT_EQ(lamp(form, k)->BrushColor(),
                  c.command == Command::Stop && !c.running ? clWhite : LampColour(NetworkState.States[k - 1]))
            << c.name << ", Shape" << k;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Commands,
    ::testing::Values(
        CommandCase {"Generate while stopped", Command::Generate, false, kHopefield, false, Effect::Drawn},
        CommandCase {"Generate while running", Command::Generate, true, kRandom, false, Effect::Drawn},
        CommandCase {"Next while stopped", Command::Next, false, kHopefield, false, Effect::SweptByColumns},
        CommandCase {"Next while running", Command::Next, true, kHopefield, false, Effect::SweptByColumns},
        CommandCase {"Next in Random sweeps by columns", Command::Next, false, kRandom, false, Effect::SweptByColumns},
        CommandCase {"Next in Random while running", Command::Next, true, kRandom, false, Effect::SweptByColumns},
        CommandCase {"Automatically, Hopefield, stopped", Command::Automatically, false, kHopefield, true,
                     Effect::SweptByRows},
        CommandCase {"Automatically, Hopefield, running", Command::Automatically, true, kHopefield, true,
                     Effect::SweptByRows},
        CommandCase {"Automatically, Random, stopped", Command::Automatically, false, kRandom, true, Effect::Drawn},
        CommandCase {"Automatically, Random, running", Command::Automatically, true, kRandom, true, Effect::Drawn},
        CommandCase {"Stop while stopped", Command::Stop, false, kHopefield, false, Effect::Unchanged},
        CommandCase {"Stop while running", Command::Stop, true, kRandom, false, Effect::Unchanged}),
    [](const auto &info) { return std::to_string(info.index); });

TEST(AutomaticRun, IntervalIsTwentyTimesTheSliderPosition)
{
    TForm1 form;
    form.RadioGroup1->SetItemIndex(kHopefield);
    EXPECT_EQ(form.Timer1->Interval(), 100) << "until first set";
    EXPECT_FALSE(form.Timer1->Enabled());
    for (int position = 1; position <= 10; ++position) {
        form.TrackBar1->SetPosition(position);
        form.Button3Click();
        EXPECT_EQ(form.Timer1->Interval(), 20 * position);
    }
}

TEST(AutomaticRun, AnotherClickKeepsTheCountdownUnlessTheSliderMoved)
{
    TForm1 form;
    form.RadioGroup1->SetItemIndex(kHopefield);
    form.Button3Click(); // 200 ms at the start position
    QTest::qWait(120);
    const int remaining = form.Timer1->RemainingTime();
    ASSERT_GE(remaining, 0);
    ASSERT_LT(remaining, 100);
    form.Button3Click();
    EXPECT_LE(form.Timer1->RemainingTime(), remaining);

    form.TrackBar1->SetPosition(9);
    form.Button3Click();
    EXPECT_GT(form.Timer1->RemainingTime(), 150);
    form.Button4Click();
}

// Counts the ticks of the run timer on their way to the form's handler.
struct TickCounter {
    int ticks = 0;
    explicit TickCounter(TForm1 &form)
    {
        form.Timer1->OnTimer = [this, &form, handler = form.Timer1->OnTimer] {
            ++ticks;
            handler();
            (void)form;
        };
    }
};

TEST(AutomaticRun, ModeIsReadAfreshAtEveryTick)
{
    TForm1 form;
    TickCounter counter(form);
    form.TrackBar1->SetPosition(1);
    form.Button3Click(); // Random: a new network at once
    form.RadioGroup1->button(kHopefield)->click();
    const auto lastDrawn = std::make_unique<TNetworkState>(NetworkState);
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.ticks >= 1; }));
    form.Button4Click();

    // Every tick since the switch swept the last randomly drawn network by rows.
    for (int t = 0; t < counter.ticks; ++t)
        SweepRows(*lastDrawn);
    EXPECT_TRUE(sameNetwork(NetworkState, *lastDrawn));
}

TEST(AutomaticRun, RunsOnWhileMinimised)
{
    TForm1 form;
    TickCounter counter(form);
    showAndWait(form);
    form.TrackBar1->SetPosition(1);
    form.Button3Click();
    form.showMinimized();
    QTest::qWait(150);
    EXPECT_TRUE(form.Timer1->Enabled());
    EXPECT_GE(counter.ticks, 3);
    const auto generations = counter.ticks;
    form.showNormal();
    QTest::qWait(60);
    EXPECT_GT(counter.ticks, generations);
    form.Button4Click();
}

struct KeyCase {
    int start;
    Qt::Key key;
    int expected;
};

TEST(Slider, KeysMoveItByPageOrToTheEnds)
{
    TForm1 form;
    showAndWait(form);
    EXPECT_TRUE(form.TrackBar1->hasFocus()) << "the slider is first in the focus order";
    const KeyCase cases[] = {
        {10, Qt::Key_Up, 10},     {10, Qt::Key_Down, 10}, {5, Qt::Key_Up, 5},         {5, Qt::Key_Down, 5},
        {5, Qt::Key_Left, 5},     {5, Qt::Key_Right, 5},  {10, Qt::Key_PageUp, 8},    {8, Qt::Key_PageDown, 10},
        {1, Qt::Key_PageDown, 3}, {2, Qt::Key_PageUp, 1}, {10, Qt::Key_PageDown, 10}, {7, Qt::Key_Home, 1},
        {4, Qt::Key_End, 10},
    };
    for (const KeyCase &c : cases) {
        form.TrackBar1->SetPosition(c.start);
        QTest::keyClick(form.TrackBar1, c.key);
        EXPECT_EQ(form.TrackBar1->Position(), c.expected) << "from " << c.start << " key " << c.key;
    }
}

TEST(Slider, LeftClicksInTheChannelPageOtherButtonsDoNothing)
{
    TForm1 form;
    showAndWait(form);
    const QPoint nearTop(form.TrackBar1->width() / 2, 12);
    for (Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton}) {
        QTest::mouseClick(form.TrackBar1, button, {}, nearTop);
        EXPECT_EQ(form.TrackBar1->Position(), 10) << button;
    }
    QTest::mouseClick(form.TrackBar1, Qt::LeftButton, {}, nearTop);
    EXPECT_EQ(form.TrackBar1->Position(), 8);
}

TEST(Slider, HasItsRangeAndBox)
{
    TForm1 form;
    EXPECT_EQ(form.TrackBar1->geometry(), QRect(976, 0, 41, 193));
    EXPECT_EQ(form.TrackBar1->minimum(), 1);
    EXPECT_EQ(form.TrackBar1->maximum(), 10);
    EXPECT_EQ(form.TrackBar1->Position(), 10);
    EXPECT_EQ(form.TrackBar1->orientation(), Qt::Vertical);
    EXPECT_EQ(form.TrackBar1->SelStart(), 1);
    EXPECT_EQ(form.TrackBar1->SelEnd(), 10);
}

TEST(ModeGroup, ClickingAnItemSelectsIt)
{
    TForm1 form;
    showAndWait(form);
    EXPECT_EQ(form.RadioGroup1->ItemIndex(), kRandom);
    EXPECT_EQ(form.RadioGroup1->geometry(), QRect(136, 80, 81, 57));
    QRadioButton *hopefield = form.RadioGroup1->button(kHopefield);
    QRadioButton *random = form.RadioGroup1->button(kRandom);
    EXPECT_EQ(hopefield->text(), "Hopefield");
    EXPECT_EQ(random->text(), "Random");
    EXPECT_EQ(hopefield->geometry(), QRect(8, 14, 71, 19));
    EXPECT_EQ(random->geometry(), QRect(8, 33, 71, 19));

    QTest::mouseClick(hopefield, Qt::LeftButton);
    EXPECT_EQ(form.RadioGroup1->ItemIndex(), kHopefield);
    QTest::mouseClick(random, Qt::LeftButton);
    EXPECT_EQ(form.RadioGroup1->ItemIndex(), kRandom);

    // Second in the focus order, after the slider.
    form.TrackBar1->setFocus();
    QTest::keyClick(&form, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), random);

    const QImage shot = grabForm(form);
    EXPECT_EQ(shot.pixel(136 + 40, 80 + 3), qRgb(128, 128, 128)) << "grey background";
}

TEST(PictureButtons, RunTheirCommandOnAReleaseInside)
{
    CountingClock clock;
    TForm1 form;
    showAndWait(form);
    const int afterActivation = CountingClock::reads;
    const QPoint generate(8 + 24, 8 + 24);
    QTest::mousePress(&form, Qt::LeftButton, {}, generate);
    QTest::mouseRelease(&form, Qt::LeftButton, {}, generate + QPoint(100, 100));
    EXPECT_EQ(CountingClock::reads, afterActivation) << "released outside: nothing runs";
    QTest::mouseClick(&form, Qt::LeftButton, {}, generate);
    EXPECT_EQ(CountingClock::reads, afterActivation + 1);

    form.RadioGroup1->SetItemIndex(kHopefield);
    QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(152 + 10, 8 + 10)); // Automatically
    EXPECT_TRUE(form.Timer1->Enabled());
    QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(224 + 48, 8 + 48)); // Stop, its last pixel
    EXPECT_FALSE(form.Timer1->Enabled());

    const auto before = std::make_unique<TNetworkState>(NetworkState);
    QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(80 + 1, 8 + 1)); // Next
    SweepColumns(*before);
    EXPECT_TRUE(sameNetwork(NetworkState, *before));
    for (const char *name : {"Image2", "Image3", "Image4", "Image5"})
        EXPECT_EQ(form.findChild<TImage *>(name)->Cursor, crHandPoint) << name;
}

TEST(PictureButtons, ShowTheIconStretchedOrCutAsTheirBoxesSay)
{
    TForm1 form;
    const QImage shot = grabForm(form);
    TJPEGImage icon;
    icon.LoadFromMemory(kButtonJpeg, kButtonJpegSize, "button");
    const QImage iconPixels = icon.Bitmap();
    TJPEGImage background;
    background.LoadFromMemory(kBackgroundJpeg, kBackgroundJpegSize, "background");
    const QImage photo = background.Bitmap();

    for (int left : {80, 152, 224}) {
        for (int y = 0; y < 48; y += 7)
            EXPECT_EQ(shot.pixel(left + 48, 8 + y), iconPixels.pixel(48, y)) << "column 48 is the icon's";
        for (int x = 0; x < 49; x += 6)
            EXPECT_EQ(shot.pixel(left + x, 8 + 48), photo.pixel(left + x + 8, 8 + 48)) << "bottom row shows the photo";
    }
    EXPECT_EQ(form.Image2->BoundsRect(), QRect(8, 8, 49, 49));
    EXPECT_TRUE(form.Image2->Stretch());
    // Stretched: the icon's white ground reaches the box's bottom-right corner.
    EXPECT_GT(qGray(shot.pixel(8 + 48, 8 + 48)), 230);
}

TEST(Captions, AreBoldThirteenPixelTextAtTheirPlaces)
{
    TForm1 form;
    const struct {
        TLabel *label;
        QPoint pos;
        const char *text;
    } captions[] = {{form.Label1, {0, 64}, "Generate"},
                    {form.Label2, {88, 64}, "Next"},
                    {form.Label3, {128, 64}, "Automatically"},
                    {form.Label4, {232, 64}, "Stop"},
                    {form.Label5, {792, 8}, "Speed of ILLUMINATION"}};
    const QImage shot = grabForm(form);
    for (const auto &c : captions) {
        EXPECT_EQ(c.label->BoundsRect().topLeft(), c.pos) << c.text;
        EXPECT_EQ(c.label->Caption(), c.text);
        EXPECT_TRUE(c.label->Font().bold());
        EXPECT_EQ(c.label->Font().pixelSize(), 13);
        int dark = 0;
        const QRect box = c.label->BoundsRect();
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                dark += qGray(shot.pixel(x, y)) < 40;
        EXPECT_GT(dark, 20) << c.text << " is drawn";
    }
    EXPECT_LT(form.Label5->BoundsRect().right(), form.TrackBar1->x()) << "not hidden by the slider";
}

} // namespace
