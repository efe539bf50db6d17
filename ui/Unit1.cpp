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

#include <vector>

namespace {

TRect boxRect(const lumaspruce::Box &box)
{
    return TRect(box.left, box.top, box.width, box.height);
}

} // namespace

// Only state 1 is green; any other value shows red.
TColor LampColour(std::int32_t state)
{
    return state == 1 ? clLime : clRed;
}

TForm1::TForm1()
{
    SetName("Form1");
    setCaption("Lumaspruce");
    setClientSize(lumaspruce::kClientWidth, lumaspruce::kClientHeight);
    SetBorderIcons(biSystemMenu | biMinimize);
    setFramePosition(TPoint(0, 1));
    SetFont(makeFont("MS Sans Serif", -11));

    background_.LoadFromMemory(kBackgroundJpeg, kBackgroundJpegSize, "background");
    buttonIcon_.LoadFromMemory(kButtonJpeg, kButtonJpegSize, "button");

    Image1 = new TImage(this, "Image1", TRect(-8, 0, 1025, 753), &background_);

    static_assert(lumaspruce::kLamps.size() == NeuronCount);
    for (const auto &lamp : lumaspruce::kLamps) {
        Shapes[lamp.number - 1] =
            new TShape(this, "Shape" + IntToStr(lamp.number), TRect(lamp.left, lamp.top, lamp.width, lamp.height));
        Shapes[lamp.number - 1]->AccessibleName = "Lamp " + IntToStr(lamp.number);
    }

    using lumaspruce::kButtons;
    const auto pictureButton = [this](const lumaspruce::PanelButton &spec) {
        auto *button = new TImage(this, spec.name, boxRect(spec.box), &buttonIcon_, spec.stretch);
        button->Cursor = crHandPoint;
        button->AccessibleName = spec.caption.text;
        return button;
    };
    Image2 = pictureButton(kButtons[0]);
    Image3 = pictureButton(kButtons[1]);
    Image4 = pictureButton(kButtons[2]);
    Image5 = pictureButton(kButtons[3]);
    // Each command's key is Alt with the first letter of its caption, as a mnemonic would be;
    // the slider and the mode group use no Alt keys, so they work whichever has the focus.
    Image2->SetShortcut(TextToShortCut("Alt+G"));
    Image3->SetShortcut(TextToShortCut("Alt+N"));
    Image4->SetShortcut(TextToShortCut("Alt+A"));
    Image5->SetShortcut(TextToShortCut("Alt+S"));

    const auto captionFont = makeFont("MS Sans Serif", -13, true);
    const auto caption = [&](const lumaspruce::PanelCaption &spec) {
        return new TLabel(this, spec.name, TPoint(spec.left, spec.top), spec.text, captionFont);
    };
    Label1 = caption(kButtons[0].caption);
    Label2 = caption(kButtons[1].caption);
    Label3 = caption(kButtons[2].caption);
    Label4 = caption(kButtons[3].caption);
    Label5 = caption(lumaspruce::kSpeedCaption);

    TrackBar1 = new TTrackBar(this, "TrackBar1", boxRect(lumaspruce::kSlider));
    TrackBar1->SetRange(1, 10);
    TrackBar1->SetPosition(10);
    TrackBar1->SetLineSize(0);
    TrackBar1->SetPageSize(2);
    TrackBar1->SetThumbLength(20);
    TrackBar1->SetSelection(1, 10);
    TrackBar1->SetAccessibleName(Label5->Caption());
    TrackBar1->OnPositionMeaning = [this](int position) {
        // AutoStep's interval: 20 ms a position.
        TString step = IntToStr(20 * position) + " ms a step";
        if (position == TrackBar1->Max())
            return "slowest: " + step;
        if (position == TrackBar1->Min())
            return "fastest: " + step;
        return step;
    };

    std::vector<TRadioGroup::Item> modeItems;
    modeItems.reserve(lumaspruce::kModeItems.size());
    for (const auto &item : lumaspruce::kModeItems)
        modeItems.push_back({item.caption, boxRect(item.box)});
    RadioGroup1 = new TRadioGroup(this, "RadioGroup1", boxRect(lumaspruce::kModeGroup), clGray, modeItems);
    RadioGroup1->SetItemIndex(1);
    // Named for assistive technology only: the group draws no caption.
    RadioGroup1->SetAccessibleName("Mode");

    // The slider holds the focus at start; Tab moves to the mode group, as they were made.
    SetActiveControl(TrackBar1);

    Timer1 = new TTimer(this, "Timer1", 100);

    // One group holds the lamps, so that a screen reader looking through the window's own
    // children meets a handful of objects rather than a hundred.
    LampBoard = new TAccessibleNode(this, "LampBoard", TAccessibleRole::Group, [] { return TString("Lamps"); });
    for (TShape *shape : Shapes)
        shape->AccessibleParent = LampBoard;
    LampSummary = new TAccessibleNode(this, "LampSummary", TAccessibleRole::StatusLine, [this] {
        int green = 0;
        for (const TShape *shape : Shapes)
            green += shape->BrushColor() == clLime;
        return IntToStr(green) + " of " + IntToStr(NeuronCount) + " lamps green";
    });
    LampSummary->Group = LampBoard;

    OnActivate = [this] { LampSummary->FirstShown([this] { Button1Click(); }); };
    Image2->OnClick = [this] { LampSummary->Command(Label1->Caption(), [this] { Button1Click(); }); };
    Image3->OnClick = [this] { LampSummary->Command(Label2->Caption(), [this] { Button2Click(); }); };
    Image4->OnClick = [this] { LampSummary->RunStep([this] { Button3Click(); }); };
    Image5->OnClick = [this] { LampSummary->Stop([this] { Button4Click(); }); };
    Timer1->OnTimer = [this] { LampSummary->RunStep([this] { Button3Click(); }); };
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
        // A window that cannot be seen shows nothing, and a tick there needs the states alone:
        // the lamps' colours and the status line. The weights, nearly all of the draws, are
        // drawn once something needs them (a sweep), or by the next tick seen.
        if (Obscured())
            GenerateStates();
        else
            GenerateNetwork();
        RefreshLamps();
    }
}

void TForm1::RefreshLamps()
{
    for (int k = 1; k <= NeuronCount; ++k)
        Shapes[k - 1]->SetBrushColor(LampColour(NetworkState.States[k - 1]));
}
