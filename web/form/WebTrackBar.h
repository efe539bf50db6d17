// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include <algorithm>

// TrackBar1 of the page: its range, its steps and what its keys do. The page shows it as a
// native range input and asks this class where a key moves the thumb, since the input's own
// keys move by one step and a page of a tenth of the range.
class WebTrackBar {
public:
    enum class Key { LineUp, LineDown, PageUp, PageDown, Home, End };

    int Min = 1;
    int Max = 10;
    int LineSize = 0; // the arrow keys leave the thumb where it is
    int PageSize = 2;

    int Position() const { return position_; }
    void SetPosition(int position) { position_ = std::clamp(position, Min, Max); }

    /// The position a key moves the thumb to. The minimum is at the top: Up, Page Up and Home
    /// move towards it.
    int PositionAfter(Key key) const
    {
        switch (key) {
        case Key::LineUp: return std::clamp(position_ - LineSize, Min, Max);
        case Key::LineDown: return std::clamp(position_ + LineSize, Min, Max);
        case Key::PageUp: return std::clamp(position_ - PageSize, Min, Max);
        case Key::PageDown: return std::clamp(position_ + PageSize, Min, Max);
        case Key::Home: return Min;
        case Key::End: return Max;
        }
        return position_;
    }

private:
    int position_ = 10;
};
