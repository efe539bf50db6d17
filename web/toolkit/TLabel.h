// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include "TForm.h"

// A caption at a point, in its own font, straight on what lies beneath.
class TLabel : public TGraphicControl {
public:
    TLabel(TForm *owner, TString name, const TPoint &pos, TString caption, TFont font, TColor color = clWindowText)
        : TGraphicControl(owner, std::move(name), TRect(pos.X, pos.Y, 0, 0)),
          caption_(std::move(caption)),
          font_(std::move(font)),
          color_(color)
    {
    }

    const TString &Caption() const { return caption_; }
    const TFont &Font() const { return font_; }
    TColor Color() const { return color_; }

private:
    TString caption_;
    TFont font_;
    TColor color_;
};
