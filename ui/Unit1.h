// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include "TForm.h"
#include "TJPEGImage.h"
#include "network.h"

#include <array>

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
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    /// Starts decoding the window's built-in pictures on other threads. The program calls it
    /// before its application object exists, so that they decode while Qt connects to the
    /// display; the window then finds them decoded or under way.
    static void DecodePictures();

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

private:
    TJPEGImage background_;
    TJPEGImage buttonIcon_;
};
