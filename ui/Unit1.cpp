// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "Unit1.h"

#include "LampLayout.h"
#include "PanelLayout.h"
#include "TFont.h"
#include "TFormAccessible.h"
#include "TImage.h"
#include "TLabel.h"
#include "TRadioGroup.h"
#include "TShape.h"
#include "TTimer.h"
#include "TTrackBar.h"
#include "assets.h"

#include <QAccessible>
#include <QBuffer>
#include <QImageReader>
#include <QPixmap>
#include <QTimer>

#include <vector>

namespace {

// Builds the main window from the layout tables and runs its lamps. Commands come from the picture
// buttons or the timer; they change NetworkState through GenerateNetwork or a sweep, RefreshLamps
// copies the states to the lamps' brush colours, and the announce methods tell assistive
// technology. Single commands may name each changed lamp, while a timed run only asks for a
// summary, sent at most once per interval. The constructor creates the controls before it wires
// the handlers, which use them unchecked.
QRect toQRect(const lumaspruce::Box &box)
{
    return QRect(box.left, box.top, box.width, box.height);
}

} // namespace

// Only state 1 is green; any other value shows red.
TColor LampColour(std::int32_t state)
{
    return state == 1 ? clLime : clRed;
}

// These are the same arrays the constructor loads, so a picture replaced there has to be replaced
// here too.
void TForm1::DecodePictures()
{
    TJPEGImage::DecodeEarly(kBackgroundJpeg, kBackgroundJpegSize);
    TJPEGImage::DecodeEarly(kButtonJpeg, kButtonJpegSize);
}

// Needs the application object to exist, since it makes pixmaps. The byte arrays are wrapped
// rather than copied, which is enough because each image is decoded before its wrapper goes.
QIcon TForm1::ProgramIcon()
{
    QIcon icon;
    const auto add = [&icon](const std::uint8_t *bytes, std::size_t size) {
        // Named as PNG, Qt's own decoder reads it without asking every image plugin first.
        QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(bytes), qsizetype(size));
        QBuffer buffer(&data);
        QImageReader reader(&buffer, "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    };
    add(kIcon16Png, kIcon16PngSize);
    add(kIcon32Png, kIcon32PngSize);
    add(kIcon48Png, kIcon48PngSize);
    return icon;
}

TForm1::TForm1(QWidget *parent) : TForm(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setCaption(QStringLiteral("Lumaspruce"));
    setClientSize(lumaspruce::kClientWidth, lumaspruce::kClientHeight);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFramePosition(QPoint(0, 1));
    setFont(makeFont(QStringLiteral("MS Sans Serif"), -11));

    background_.LoadFromMemory(kBackgroundJpeg, kBackgroundJpegSize, QStringLiteral("background"));
    buttonIcon_.LoadFromMemory(kButtonJpeg, kButtonJpegSize, QStringLiteral("button"));

    Image1 = new TImage(this, QStringLiteral("Image1"), QRect(-8, 0, 1025, 753), &background_);

    // The assert checks the count only. The table must also number the lamps 1 to NeuronCount,
    // each once: Shapes is filled by number - 1, and later loops dereference every entry.
    static_assert(lumaspruce::kLamps.size() == NeuronCount);
    for (const auto &lamp : lumaspruce::kLamps) {
        Shapes[lamp.number - 1] = new TShape(this, QStringLiteral("Shape%1").arg(lamp.number),
                                             QRect(lamp.left, lamp.top, lamp.width, lamp.height));
        Shapes[lamp.number - 1]->AccessibleName = QStringLiteral("Lamp %1").arg(lamp.number);
    }

    using lumaspruce::kButtons;
    const auto pictureButton = [this](const lumaspruce::PanelButton &spec) {
        auto *button = new TImage(this, QString::fromLatin1(spec.name), toQRect(spec.box), &buttonIcon_, spec.stretch);
        button->Cursor = crHandPoint;
        button->AccessibleName = QString::fromLatin1(spec.caption.text);
        return button;
    };
    // The order of kButtons decides which command a picture runs: entry 0 becomes Image2 and
    // Label1, entry 3 Image5 and Label4.
    Image2 = pictureButton(kButtons[0]);
    Image3 = pictureButton(kButtons[1]);
    Image4 = pictureButton(kButtons[2]);
    Image5 = pictureButton(kButtons[3]);
    // Each command's key is Alt with the first letter of its caption, as a mnemonic would be;
    // the slider and the mode group use no Alt keys, so they work whichever has the focus.
    Image2->SetShortcut(QKeySequence(Qt::ALT | Qt::Key_G));
    Image3->SetShortcut(QKeySequence(Qt::ALT | Qt::Key_N));
    Image4->SetShortcut(QKeySequence(Qt::ALT | Qt::Key_A));
    Image5->SetShortcut(QKeySequence(Qt::ALT | Qt::Key_S));

    const QFont captionFont = makeFont(QStringLiteral("MS Sans Serif"), -13, true);
    const auto caption = [&](const lumaspruce::PanelCaption &spec) {
        return new TLabel(this, QString::fromLatin1(spec.name), QPoint(spec.left, spec.top),
                          QString::fromLatin1(spec.text), captionFont);
    };
    Label1 = caption(kButtons[0].caption);
    Label2 = caption(kButtons[1].caption);
    Label3 = caption(kButtons[2].caption);
    Label4 = caption(kButtons[3].caption);
    Label5 = caption(lumaspruce::kSpeedCaption);

    TrackBar1 = new TTrackBar(this, QStringLiteral("TrackBar1"), toQRect(lumaspruce::kSlider));
    // Positions 1 to 10 stand for 20 to 200 ms a step, so the window opens at the slowest speed.
    TrackBar1->SetRange(1, 10);
    TrackBar1->SetPosition(10);
    TrackBar1->SetLineSize(0);
    TrackBar1->SetPageSize(2);
    TrackBar1->SetThumbLength(20);
    TrackBar1->SetSelection(1, 10);
    // Label5 has to exist by now, as the slider borrows its text.
    TrackBar1->setAccessibleName(Label5->Caption());
    // Position 10 reads "slowest: 200 ms a step", position 5 just "100 ms a step".
    TrackBar1->OnPositionMeaning = [this](int position) {
        // AutoStep's interval: 20 ms a position.
        QString step = QStringLiteral("%1 ms a step").arg(20 * position);
        if (position == TrackBar1->maximum())
            return QStringLiteral("slowest: ") + step;
        if (position == TrackBar1->minimum())
            return QStringLiteral("fastest: ") + step;
        return step;
    };

    std::vector<TRadioGroup::Item> modeItems;
    modeItems.reserve(lumaspruce::kModeItems.size());
    for (const auto &item : lumaspruce::kModeItems)
        modeItems.push_back({QString::fromLatin1(item.caption), toQRect(item.box)});
    RadioGroup1 =
        new TRadioGroup(this, QStringLiteral("RadioGroup1"), toQRect(lumaspruce::kModeGroup), clGray, modeItems);
    // AutoStep tests these indices: 0 sweeps rows, 1 generates a new network. Reordering
    // kModeItems would swap what the items do.
    RadioGroup1->SetItemIndex(1);
    // Named for assistive technology only: the group draws no caption.
    RadioGroup1->setAccessibleName(QStringLiteral("Mode"));

    setTabOrder(TrackBar1, RadioGroup1);
    TrackBar1->setFocus();

    // The 100 ms here is only a starting value; AutoStep sets the interval from the slider at each
    // step.
    Timer1 = new TTimer(this, QStringLiteral("Timer1"), 100);

    // One group holds the lamps, so that a screen reader looking through the window's own
    // children meets a handful of objects rather than a hundred.
    LampBoard = new TAccessibleNode(this, QStringLiteral("LampBoard"), QAccessible::Grouping,
                                    [] { return QStringLiteral("Lamps"); });
    for (TShape *shape : Shapes)
        shape->AccessibleParent = LampBoard;
    // Counts brush colours rather than network states, so the text matches what the lamps show.
    LampSummary = new TAccessibleNode(this, QStringLiteral("LampSummary"), QAccessible::StatusBar, [this] {
        int green = 0;
        for (const TShape *shape : Shapes)
            green += shape->BrushColor() == clLime;
        return QStringLiteral("%1 of %2 lamps green").arg(green).arg(NeuronCount);
    });
    summaryTimer_ = new QTimer(this);
    summaryTimer_->setSingleShot(true);
    summaryTimer_->setInterval(kSummaryIntervalMs);
    connect(summaryTimer_, &QTimer::timeout, this, &TForm1::sendSummary);

    OnActivate = [this] {
        // The first network comes with the window, which assistive technology reads whole:
        // a hundred changes at once would only flood it.
        commandsAnnounced_ = false;
        Button1Click();
        commandsAnnounced_ = true;
    };
    Image2->OnClick = [this] { Button1Click(); };
    Image3->OnClick = [this] { Button2Click(); };
    Image4->OnClick = [this] { Button3Click(); };
    Image5->OnClick = [this] { Button4Click(); };
    // A tick takes the same path as a click on Image4, so a run is that command repeated until
    // something disables the timer.
    Timer1->OnTimer = [this] { Button3Click(); };
}

TForm1::~TForm1() = default;

void TForm1::showEvent(QShowEvent *event)
{
    TForm::showEvent(event);
    // Qt draws the focus only once the keyboard has moved it, and forgets that as a window is
    // shown; the slider has the focus from the start, and a keyboard user has to see where.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

// Ends any timed run first, or the next tick could replace the new network. The colours are taken
// before the change, because announceCommand finds the changed lamps by comparing.
void TForm1::Button1Click()
{
    const LampColours before = lampColours();
    Timer1->SetEnabled(false);
    GenerateNetwork();
    RefreshLamps();
    announceCommand(before);
}

void TForm1::Button2Click()
{
    const LampColours before = lampColours();
    Timer1->SetEnabled(false);
    SweepColumns();
    RefreshLamps();
    announceCommand(before);
}

void TForm1::Button3Click()
{
    AutoStep();
}

// Leaves the lamps as they are, but sends a summary still waiting for its interval, so the final
// count is not delayed.
void TForm1::Button4Click()
{
    Timer1->SetEnabled(false);
    announceStop();
}

// Runs for the first click and for each tick. Slider and mode are read anew every time, so moving
// the slider to 3 during a run gives 60 ms from the next step on. With an index other than 0 or 1
// the lamps stay unchanged, though the timer keeps running.
void TForm1::AutoStep()
{
    Timer1->SetEnabled(true);
    Timer1->SetInterval(20 * TrackBar1->Position());
    if (RadioGroup1->ItemIndex() == 0) {
        SweepRows();
        RefreshLamps();
    }
    if (RadioGroup1->ItemIndex() == 1) {
        GenerateNetwork();
        RefreshLamps();
    }
    announceRun();
}

void TForm1::RefreshLamps()
{
    for (int k = 1; k <= NeuronCount; ++k)
        Shapes[k - 1]->SetBrushColor(LampColour(NetworkState.States[k - 1]));
}

TForm1::LampColours TForm1::lampColours() const
{
    LampColours colours;
    for (std::size_t k = 0; k < colours.size(); ++k)
        colours[k] = Shapes[k]->BrushColor();
    return colours;
}

void TForm1::announceCommand(const LampColours &before)
{
    if (!QAccessible::isActive())
        return;
    // Lamp names go out at most once per kSummaryIntervalMs; commands in quicker succession fall
    // back to the delayed summary. The timer is invalid until the first names are sent, so isValid
    // is asked before elapsed.
    if (!commandsAnnounced_ || (lampNamesSent_.isValid() && lampNamesSent_.elapsed() < kSummaryIntervalMs)) {
        announceRun();
        return;
    }
    for (std::size_t k = 0; k < before.size(); ++k) {
        if (Shapes[k]->BrushColor() != before[k])
            Shapes[k]->AnnounceName();
    }
    lampNamesSent_.start();
    // The summary goes out now, so a pending one is cancelled rather than repeated.
    summaryTimer_->stop();
    sendSummary();
}

void TForm1::announceRun()
{
    if (!QAccessible::isActive())
        return;
    summaryDue_ = true;
    // A running timer is left alone: restarting it at every step of a fast run would keep pushing
    // the summary back until the run ended.
    if (!summaryTimer_->isActive())
        summaryTimer_->start();
}

void TForm1::announceStop()
{
    // The flag is set only while accessibility is active, so no separate check is needed.
    if (!summaryDue_)
        return;
    summaryTimer_->stop();
    sendSummary();
}

void TForm1::sendSummary()
{
    // Cleared on both routes, timeout and direct call, so a later stop does not send the same
    // summary again.
    summaryDue_ = false;
    LampSummary->Changed();
}
