// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

// The window, written against the toolkit alone: the desktop program builds it with the Qt
// toolkit (ui/toolkit), the web page with the page's (web/toolkit).
#include "TForm.h"
#include "TJPEGImage.h"
#include "TTypes.h"
#include "network.h"

#include <array>
#include <cstdint>

class TAccessibleNode;
class TImage;
class TLabel;
class TRadioGroup;
class TShape;
class TTimer;
class TTrackBar;

/// Colour of a lamp for a neuron state: green for +1, red for anything else.
TColor LampColour(std::int32_t state);

// The main window: the photograph of the tree, its 100 lamps and the command panel.
class TForm1 : public TForm {
public:
    TForm1();
    ~TForm1() override;

    TImage *Image1;
    std::array<TShape *, NeuronCount> Shapes; // Shapes[k - 1] is Shape<k>, showing neuron k - 1
    TImage *Image2;
    TImage *Image3;
    TImage *Image4;
    TImage *Image5;
    TLabel *Label1;
    TLabel *Label2;
    TLabel *Label3;
    TLabel *Label4;
    TLabel *Label5;
    TTrackBar *TrackBar1;
    TRadioGroup *RadioGroup1;
    TTimer *Timer1;

    void Button1Click(); // Generate
    void Button2Click(); // Next
    void Button3Click(); // Automatically
    void Button4Click(); // Stop
    void AutoStep();
    void RefreshLamps();

    /// The lamps, as one group for assistive technology, and how they stand: "47 of 100 lamps
    /// green", a status line, which also decides what assistive technology is told of the
    /// lamps' changes.
    TAccessibleNode *LampBoard;
    TAccessibleNode *LampSummary;

private:
    TJPEGImage background_;
    TJPEGImage buttonIcon_;
};
