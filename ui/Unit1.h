// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include "TForm.h"
#include "TJPEGImage.h"
#include "network.h"

#include <QElapsedTimer>
#include <QIcon>

#include <array>

class QTimer;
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
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    /// Starts decoding the window's built-in pictures on other threads. The program calls it
    /// before its application object exists, so that they decode while Qt connects to the
    /// display; the window then finds them decoded or under way.
    static void DecodePictures();

    /// The program's own icon, for its windows and the task bar (16, 32 and 48 pixels).
    static QIcon ProgramIcon();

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
    /// green", a status line.
    TAccessibleNode *LampBoard;
    TAccessibleNode *LampSummary;

    // What assistive technology is told of the lamps. A command (Generate, Next) tells it of
    // each lamp that changed, at most once in kSummaryIntervalMs; a run, the first network and
    // commands given faster than that change the summary only, at most once in that interval
    // and once more when the run stops.
    static constexpr int kSummaryIntervalMs = 1000;

protected:
    void showEvent(QShowEvent *event) override;

private:
    using LampColours = std::array<TColor, NeuronCount>;
    LampColours lampColours() const;
    void announceCommand(const LampColours &before);
    void announceRun();
    void announceStop();
    void sendSummary();

    TJPEGImage background_;
    TJPEGImage buttonIcon_;
    QTimer *summaryTimer_;
    QElapsedTimer lampNamesSent_; // since the lamps last told of their changes one by one
    bool summaryDue_ = false;     // the lamps have changed since the summary was last sent
    bool commandsAnnounced_ = true;
};
