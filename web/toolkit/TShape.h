// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include "TForm.h"

// A circle with a black outline and a solid fill; only the fill colour changes. White until
// the window first sets it.
class TShape : public TGraphicControl {
public:
    TShape(TForm *owner, TString name, const TRect &bounds) : TGraphicControl(owner, std::move(name), bounds) { }

    TColor BrushColor() const { return brushColor_; }
    void SetBrushColor(TColor color) { brushColor_ = color; }

    /// The fill as the page's assistive technology hears it: "green", "red", "not lit".
    const char *ColourName() const override
    {
        switch (brushColor_) {
        case clLime: return "green";
        case clRed: return "red";
        case clWhite: return "not lit";
        default: return "another colour";
        }
    }
    /// The name followed by the fill: "Lamp 17: green".
    TString accessibleText() const override { return AccessibleName + ": " + ColourName(); }

private:
    TColor brushColor_ = clWhite;
};
