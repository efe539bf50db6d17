// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include "TClosure.h"
#include "TForm.h"
#include "TJPEGImage.h"

// A picture, unscaled from the box's corner or stretched to fill it; with OnClick, a picture
// button, which the page makes a real button.
class TImage : public TGraphicControl {
public:
    TImage(TForm *owner, TString name, const TRect &bounds, TJPEGImage *picture, bool stretch = false)
        : TGraphicControl(owner, std::move(name), bounds), picture_(picture), stretch_(stretch)
    {
    }

    TJPEGImage *Picture() const { return picture_; }
    bool Stretch() const { return stretch_; }

    TClosure<void()> OnClick;
    void click() override
    {
        if (OnClick)
            OnClick();
    }
    bool isButton() const override { return bool(OnClick); }

    void SetShortcut(const TShortCut &key) { shortcut_ = key; }
    const TShortCut &shortcut() const { return shortcut_; }

private:
    TJPEGImage *picture_;
    bool stretch_;
    TShortCut shortcut_;
};
