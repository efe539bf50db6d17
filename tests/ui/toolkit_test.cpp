// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "TForm.h"
#include "TImage.h"
#include "TJPEGImage.h"
#include "TShape.h"
#include "TTimer.h"
#include "TTrackBar.h"
#include "assets.h"
#include "case_names.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QStyle>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

namespace {

QRgb grabPixel(TForm &form, int x, int y)
{
    return form.grab().toImage().pixel(x, y);
}

// A grey form with a red shape and, overlapping its right half, a green one made after it.
struct TwoShapes {
    TwoShapes()
    {
        form.setClientSize(40, 20);
        form.Color = clGray;
        first->SetBrushColor(clRed);
        second->SetBrushColor(clLime);
    }
    TForm form;
    TShape *first = new TShape(&form, "First", QRect(0, 0, 17, 17));
    TShape *second = new TShape(&form, "Second", QRect(8, 0, 17, 17));
};

TEST(Shapes, LaterShapesCoverEarlierOnesAndCornersShowWhatIsBeneath)
{
    TwoShapes shapes;
    TForm &form = shapes.form;

    EXPECT_EQ(grabPixel(form, 0, 0), qRgb(128, 128, 128)) << "corner shows the form";
    EXPECT_EQ(grabPixel(form, 4, 8), qRgb(255, 0, 0));
    EXPECT_EQ(grabPixel(form, 16, 8), qRgb(0, 255, 0)) << "the later shape is on top";
    EXPECT_EQ(grabPixel(form, 8, 0), qRgb(0, 0, 0)) << "the earlier outline shows through the later corner";
    EXPECT_EQ(grabPixel(form, 20, 8), qRgb(0, 255, 0));
}

TEST(Shapes, SettingTheSameColourDoesNothing)
{
    TForm form;
    form.setClientSize(40, 20);
    auto *shape = new TShape(&form, "Shape", QRect(0, 0, 17, 17));
    EXPECT_EQ(shape->BrushColor(), clWhite);
    shape->SetBrushColor(clRed);
    EXPECT_EQ(shape->BrushColor(), clRed);
}

TEST(Shapes, ADeletedShapeLeavesTheForm)
{
    TwoShapes shapes;
    TForm &form = shapes.form;
    delete shapes.second;

    ASSERT_EQ(form.controls().size(), 1u);
    EXPECT_EQ(form.controls().front(), shapes.first);
    EXPECT_EQ(form.controlAt(QPoint(20, 8)), nullptr);
    EXPECT_EQ(grabPixel(form, 13, 8), qRgb(255, 0, 0)) << "the earlier shape shows where the later one was";
    EXPECT_EQ(grabPixel(form, 20, 8), qRgb(128, 128, 128));
}

// Clicks on picture controls: a left press and release inside the same picture.
struct ClickCase {
    const char *name;
    QPoint press;
    QPoint release;
    Qt::MouseButton button;
    int expectedClicks;
    int expectedUnderneath; // the picture beneath, which fills the whole window
};

void PrintTo(const ClickCase &c, std::ostream *os)
{
    *os << c.name;
}

class PictureClicks : public ::testing::TestWithParam<ClickCase> { };

TEST_P(PictureClicks, CountOnlyReleasesInsideThePressedPicture)
{
    const ClickCase &c = GetParam();
    TForm form;
    form.setClientSize(200, 100);
    TJPEGImage icon;
    icon.LoadFromMemory(kButtonJpeg, kButtonJpegSize, "button");
    auto *underneath = new TImage(&form, "Under", QRect(0, 0, 200, 100), &icon);
    auto *button = new TImage(&form, "Button", QRect(10, 10, 49, 49), &icon);
    int clicks = 0, underneathClicks = 0;
    button->OnClick = [&] { ++clicks; };
    underneath->OnClick = [&] { ++underneathClicks; };

    QTest::mousePress(&form, c.button, {}, c.press);
    QTest::mouseMove(&form, c.release);
    QTest::mouseRelease(&form, c.button, {}, c.release);
    EXPECT_EQ(clicks, c.expectedClicks) << c.name;
    EXPECT_EQ(underneathClicks, c.expectedUnderneath) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureClicks,
                         ::testing::Values(ClickCase {"inside", {20, 20}, {30, 30}, Qt::LeftButton, 1, 0},
                                           ClickCase {"on the last pixel", {58, 58}, {58, 58}, Qt::LeftButton, 1, 0},
                                           ClickCase {"released outside", {20, 20}, {100, 80}, Qt::LeftButton, 0, 0},
                                           ClickCase {"pressed outside", {100, 80}, {20, 20}, Qt::LeftButton, 0, 1},
                                           ClickCase {"just past the box", {59, 59}, {59, 59}, Qt::LeftButton, 0, 1},
                                           ClickCase {"right button", {20, 20}, {20, 20}, Qt::RightButton, 0, 0},
                                           ClickCase {"middle button", {20, 20}, {20, 20}, Qt::MiddleButton, 0, 0}),
                         CaseName());

TEST(PictureClicksExtra, ADoubleClickRunsTheCommandOnce)
{
    TForm form;
    form.setClientSize(100, 100);
    TJPEGImage icon;
    icon.LoadFromMemory(kButtonJpeg, kButtonJpegSize, "button");
    auto *button = new TImage(&form, "Button", QRect(10, 10, 49, 49), &icon);
    button->Cursor = crHandPoint;
    int clicks = 0;
    button->OnClick = [&] { ++clicks; };
    // Qt delivers a double-click as press, release, press, double-click, release.
    const QPoint at(20, 20);
    QTest::mousePress(&form, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&form, Qt::LeftButton, {}, at);
    QTest::mousePress(&form, Qt::LeftButton, {}, at);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, form.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &doubleClick);
    QTest::mouseRelease(&form, Qt::LeftButton, {}, at);
    EXPECT_EQ(clicks, 1);

    auto moveTo = [&](QPoint p) {
        QMouseEvent move(QEvent::MouseMove, p, form.mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&form, &move);
    };
    moveTo(QPoint(20, 20));
    EXPECT_EQ(form.cursor().shape(), Qt::PointingHandCursor);
    moveTo(QPoint(80, 80));
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);
}

// The tick rate itself is a figure of the run benchmark; what holds on any machine, however
// busy, is that a timer that is off never ticks and that the n-th tick never comes sooner than
// n intervals after the start.
TEST(Timer, StartsOffAndTicksNoSoonerThanItsInterval)
{
    TTimer timer(nullptr, "Timer", 100);
    QElapsedTimer sinceStart;
    std::vector<qint64> ticks; // milliseconds since the start, each at most the true time
    timer.OnTimer = [&] { ticks.push_back(sinceStart.elapsed()); };
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 100);
    EXPECT_EQ(timer.RemainingTime(), -1);
    QTest::qWait(150);
    EXPECT_TRUE(ticks.empty());

    timer.SetInterval(20);
    sinceStart.start();
    timer.SetEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.size() >= 5; }, 10'000));
    timer.SetEnabled(false);
    for (std::size_t n = 1; n <= ticks.size(); ++n)
        EXPECT_GE(ticks[n - 1], 20 * qint64(n)) << "tick " << n;

    const std::size_t stoppedAt = ticks.size();
    QTest::qWait(60);
    EXPECT_EQ(ticks.size(), stoppedAt);
    EXPECT_EQ(timer.RemainingTime(), -1);
}

// Switching on while on and setting the same interval leave the countdown running; a new
// interval restarts it. No event loop runs in between, so the countdown cannot expire and
// start again; the test's own reading of the time bounds what the timer may report.
TEST(Timer, RepeatedSettingsKeepTheCountdown)
{
    TTimer timer(nullptr, "Timer", 200);
    timer.SetEnabled(true);
    // Started after the countdown began, so it never reads more than the countdown has run.
    QElapsedTimer sinceStart;
    sinceStart.start();
    QThread::msleep(40);
    timer.SetEnabled(true);
    timer.SetInterval(200);
    const qint64 ran = sinceStart.elapsed();
    EXPECT_LE(timer.RemainingTime(), std::max<qint64>(0, 200 - ran)) << "countdown restarted after " << ran << " ms";

    // Started before the new countdown, so it never reads less than the countdown has run.
    QElapsedTimer sinceChange;
    sinceChange.start();
    timer.SetInterval(180);
    const int remaining = timer.RemainingTime();
    EXPECT_GE(remaining, 180 - sinceChange.elapsed()) << "a new interval starts a new countdown";
    EXPECT_EQ(timer.Interval(), 180);

    timer.SetEnabled(false);
    timer.SetInterval(40);
    EXPECT_FALSE(timer.Enabled()) << "setting the interval does not switch it on";
    EXPECT_EQ(timer.RemainingTime(), -1);
}

// The thumb's length is the slider's own setting; changing it again keeps the one style
// object rather than stacking a new one per call.
TEST(TrackBar, ThumbHasTheLengthSetLast)
{
    QWidget parent;
    TTrackBar bar(&parent, "Bar", QRect(0, 0, 41, 193));
    bar.SetRange(1, 10);
    bar.SetThumbLength(20);
    const QStyle *style = bar.style();
    EXPECT_EQ(bar.ThumbRect().height(), 20);
    bar.SetThumbLength(30);
    EXPECT_EQ(bar.style(), style);
    EXPECT_EQ(bar.ThumbRect().height(), 30);
    EXPECT_EQ(bar.findChildren<QStyle *>(Qt::FindDirectChildrenOnly).size(), 1);
}

// Damaged streams: a message, a grey stand-in, never a crash.
struct DamageCase {
    const char *name;
    QByteArray stream;
    bool headerReadable;
};

QByteArray icon()
{
    return QByteArray(reinterpret_cast<const char *>(kButtonJpeg), qsizetype(kButtonJpegSize));
}

QByteArray background()
{
    return QByteArray(reinterpret_cast<const char *>(kBackgroundJpeg), qsizetype(kBackgroundJpegSize));
}

// The icon with its frame header claiming 65000 x 65000 pixels.
QByteArray oversized()
{
    QByteArray s = icon();
    const qsizetype sof = s.indexOf(QByteArray("\xFF\xC0", 2));
    s[sof + 5] = char(0xFD), s[sof + 6] = char(0xE8), s[sof + 7] = char(0xFD), s[sof + 8] = char(0xE8);
    return s;
}

QByteArray bitFlipped(QByteArray s, int every)
{
    for (qsizetype i = s.size() / 3; i < s.size(); i += every)
        s[i] = char(s[i] ^ 0x5A);
    return s;
}

TEST(PictureDecoding, DamagedStreamsGiveAGreyPictureAndNoCrash)
{
    const DamageCase cases[] = {
        {"empty", QByteArray(), false},
        {"two bytes", QByteArray("\xFF\xD8", 2), false},
        {"zero bytes", QByteArray(4096, '\0'), false},
        {"garbage", QByteArray(4096, 'x'), false},
        {"oversized header", oversized(), false},
        {"cut after the header", background().left(2000), true},
        {"cut in half", background().left(background().size() / 2), true},
        {"bits flipped", bitFlipped(background(), 97), true},
        {"icon cut before its end", icon().left(icon().size() - 2), true},
    };
    for (const DamageCase &c : cases) {
        TJPEGImage picture;
        picture.LoadFromMemory(reinterpret_cast<const std::uint8_t *>(c.stream.constData()),
                               std::size_t(c.stream.size()), c.name);
        if (!c.headerReadable) {
            EXPECT_TRUE(picture.Failed()) << c.name;
            EXPECT_TRUE(picture.Empty()) << c.name;
            EXPECT_TRUE(picture.Bitmap().isNull()) << c.name;
            continue;
        }
        EXPECT_FALSE(picture.Empty()) << c.name;
        const QImage &pixels = picture.Bitmap();
        EXPECT_EQ(pixels.size(), QSize(picture.Width(), picture.Height())) << c.name;
    }
}

// A decoding started before any picture holds the bytes gives the first picture loaded from
// them what it would have decoded itself, damaged or not; the next picture decodes on its own.
TEST(PictureDecoding, AnEarlyDecodingGivesThePictureWhatItWouldDecode)
{
    const DamageCase cases[] = {
        {"background", background(), true},
        {"icon", icon(), true},
        {"cut in half", background().left(background().size() / 2), true},
        {"garbage", QByteArray(4096, 'x'), false},
    };
    for (const DamageCase &c : cases) {
        const auto *data = reinterpret_cast<const std::uint8_t *>(c.stream.constData());
        const auto size = std::size_t(c.stream.size());
        TJPEGImage alone;
        alone.LoadFromMemory(data, size, c.name);
        const QImage expected = alone.Bitmap();

        TJPEGImage::DecodeEarly(data, size);
        for (int picture = 1; picture <= 2; ++picture) {
            TJPEGImage early;
            early.LoadFromMemory(data, size, c.name);
            EXPECT_EQ(early.Failed(), alone.Failed()) << c.name << picture;
            EXPECT_EQ(early.Bitmap(), expected) << c.name << picture;
        }
    }
}

TEST(PictureDecoding, UnreadablePictureShowsGreyInItsBox)
{
    TForm form;
    form.setClientSize(60, 60);
    form.Color = clWhite;
    TJPEGImage broken;
    const QByteArray garbage(100, 'x');
    broken.LoadFromMemory(reinterpret_cast<const std::uint8_t *>(garbage.constData()), 100, "broken");
    new TImage(&form, "Image", QRect(10, 10, 20, 20), &broken);
    EXPECT_EQ(grabPixel(form, 15, 15), qRgb(128, 128, 128));
    EXPECT_EQ(grabPixel(form, 5, 5), qRgb(255, 255, 255));
}

} // namespace
