// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include "TForm.h"

#include <vector>

// A group of mutually exclusive items, which the page shows as radio buttons. ItemIndex is the
// selected item; an index the group does not have selects nothing new.
class TRadioGroup : public TWinControl {
public:
    struct Item {
        TString caption;
        TRect bounds; // within the group
    };

    TRadioGroup(TForm *owner, TString name, const TRect &bounds, TColor color, std::vector<Item> items)
        : TWinControl(owner, std::move(name), bounds), color_(color), items_(std::move(items))
    {
    }

    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index)
    {
        if (index >= 0 && index < int(items_.size()))
            itemIndex_ = index;
    }
    const std::vector<Item> &Items() const { return items_; }
    TColor Color() const { return color_; }

private:
    TColor color_;
    std::vector<Item> items_;
    int itemIndex_ = -1;
};
