// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "Unit1.h"

#include "LampLayout.h"
#include "PanelLayout.h"
#include "TFont.h"
#include "TImage.h"
#include "TLabel.h"
#include "TRadioGroup.h"
#include "TShape.h"
#include "TTimer.h"
#include "TTrackBar.h"
#include "assets.h"

#include <vector>

namespace {

QRect toQRect(const lumaspruce::Box &box)
{
    return QRect(box.left, box.top, box.width, box.height);
}

} // namespace

TColor LampColour(std::int32_t state)
{
    return state == 1 ? clLime : clRed;
}

void TForm1::DecodePictures()
{
    TJPEGImage::DecodeEarly(kBackgroundJpeg, kBackgroundJpegSize);
    TJPEGImage::DecodeEarly(kButtonJpeg, kButtonJpegSize);
}

TForm1::TForm1(QWidget *parent) : TForm(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setCaption(QStringLiteral("Lumaspruce"));
    setClientSize(lumaspruce::kClientWidth, lumaspruce::kClientHeight);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFramePosition(QPoint(0, 1));
    setFont(makeFont(QStringLiteral("MS Sans Serif"), -11));

    background_.LoadFromMemory(kBackgroundJpeg, kBackgroundJpegSize, QStringLiteral("background"));
    buttonIcon_.LoadFromMemory(kButtonJpeg, kButtonJpegSize, QStringLiteral("button"));

    Image1 = new TImage(this, QStringLiteral("Image1"), QRect(-8, 0, 1025, 753), &background_);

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
    Image2 = pictureButton(kButtons[0]);
    Image3 = pictureButton(kButtons[1]);
    Image4 = pictureButton(kButtons[2]);
    Image5 = pictureButton(kButtons[3]);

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
    TrackBar1->SetRange(1, 10);
    TrackBar1->SetPosition(10);
    TrackBar1->SetLineSize(0);
    TrackBar1->SetPageSize(2);
    TrackBar1->SetThumbLength(20);
    TrackBar1->SetSelection(1, 10);
    TrackBar1->setAccessibleName(Label5->Caption());

    std::vector<TRadioGroup::Item> modeItems;
    modeItems.reserve(lumaspruce::kModeItems.size());
    for (const auto &item : lumaspruce::kModeItems)
        modeItems.push_back({QString::fromLatin1(item.caption), toQRect(item.box)});
    RadioGroup1 =
        new TRadioGroup(this, QStringLiteral("RadioGroup1"), toQRect(lumaspruce::kModeGroup), clGray, modeItems);
    RadioGroup1->SetItemIndex(1);
    // Named for assistive technology only: the group draws no caption.
    RadioGroup1->setAccessibleName(QStringLiteral("Mode"));

    setTabOrder(TrackBar1, RadioGroup1);
    TrackBar1->setFocus();

    Timer1 = new TTimer(this, QStringLiteral("Timer1"), 100);

    OnActivate = [this] { Button1Click(); };
    Image2->OnClick = [this] { Button1Click(); };
    Image3->OnClick = [this] { Button2Click(); };
    Image4->OnClick = [this] { Button3Click(); };
    Image5->OnClick = [this] { Button4Click(); };
    Timer1->OnTimer = [this] { Button3Click(); };
}

TForm1::~TForm1() = default;

void TForm1::Button1Click()
{
    Timer1->SetEnabled(false);
    GenerateNetwork();
    RefreshLamps();
}

void TForm1::Button2Click()
{
    Timer1->SetEnabled(false);
    SweepColumns();
    RefreshLamps();
}

void TForm1::Button3Click()
{
    AutoStep();
}

void TForm1::Button4Click()
{
    Timer1->SetEnabled(false);
}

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
}

void TForm1::RefreshLamps()
{
    for (int k = 1; k <= NeuronCount; ++k)
        Shapes[k - 1]->SetBrushColor(LampColour(NetworkState.States[k - 1]));
}
