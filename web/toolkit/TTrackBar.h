// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include "TClosure.h"
#include "TForm.h"

#include <algorithm>

// A vertical slider with its minimum at the top, shown by the page as a native range input,
// whose own keys move by one step and a page of a tenth of the range: the page asks this class
// instead. The arrow keys move it by the line size, Page Up/Page Down and presses in the
// channel by the page size, Home and End to the ends; a press on the thumb drags it.
class TTrackBar : public TWinControl {
public:
    enum class Key { LineUp, LineDown, PageUp, PageDown, Home, End };

    TTrackBar(TForm *owner, TString name, const TRect &bounds) : TWinControl(owner, std::move(name), bounds) { }

    int Position() const { return position_; }
    void SetPosition(int position) { position_ = std::clamp(position, min_, max_); }
    int Min() const { return min_; }
    int Max() const { return max_; }
    void SetRange(int min, int max)
    {
        min_ = min;
        max_ = std::max(min, max);
        SetPosition(position_);
    }
    int LineSize() const { return lineSize_; }
    void SetLineSize(int size) { lineSize_ = size; }
    int PageSize() const { return pageSize_; }
    void SetPageSize(int size) { pageSize_ = size; }
    int ThumbLength() const { return thumbLength_; }
    void SetThumbLength(int length) { thumbLength_ = length; }
    void SetSelection(int start, int end)
    {
        selStart_ = start;
        selEnd_ = end;
    }
    int SelStart() const { return selStart_; }
    int SelEnd() const { return selEnd_; }

    /// What a position means to the user ("slowest: 200 ms a step").
    TClosure<TString(int)> OnPositionMeaning;

    /// A key pressed while the slider has the focus: the thumb moves. Up, Page Up and Home move
    /// towards the top.
    void KeyDown(Key key)
    {
        switch (key) {
        case Key::LineUp: SetPosition(position_ - lineSize_); break;
        case Key::LineDown: SetPosition(position_ + lineSize_); break;
        case Key::PageUp: SetPosition(position_ - pageSize_); break;
        case Key::PageDown: SetPosition(position_ + pageSize_); break;
        case Key::Home: SetPosition(min_); break;
        case Key::End: SetPosition(max_); break;
        }
    }

    /// Where the thumb's top is, `y` pixels below the slider's top: the thumb travels the
    /// slider's height less its length.
    double ThumbTop() const
    {
        const int travel = BoundsRect().Height - thumbLength_;
        return max_ > min_ ? double(position_ - min_) / (max_ - min_) * travel : 0.0;
    }

    /// A press of the main button `y` pixels below the slider's top. In the channel it pages
    /// towards the press and returns true; on the thumb it returns false, and the press drags
    /// the thumb as the input's own.
    bool Press(double y)
    {
        const double top = ThumbTop();
        if (y >= top && y < top + thumbLength_)
            return false;
        KeyDown(y < top ? Key::PageUp : Key::PageDown);
        return true;
    }

private:
    int min_ = 0;
    int max_ = 10;
    int position_ = 0;
    int lineSize_ = 1;
    int pageSize_ = 2;
    int thumbLength_ = 0;
    int selStart_ = 0;
    int selEnd_ = 0;
};
