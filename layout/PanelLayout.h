// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
//
// The command panel's places and captions, in client coordinates of the main window: the
// window builds its panel from this table, and the tests and the scripts that click the real
// window (through lumaspruce_layout) find the controls by it.
#pragma once

#include <array>

namespace lumaspruce {

inline constexpr int kClientWidth = 1015;
inline constexpr int kClientHeight = 753;

struct Box {
    int left;
    int top;
    int width;
    int height;

    /// The last column and row inside the box.
    constexpr int right() const { return left + width - 1; }
    constexpr int bottom() const { return top + height - 1; }
};

// A caption sizes itself to its text; width and height are its box in the font the layout was
// made for ("MS Sans Serif" bold, 13 pixels), which the window's own font matches.
struct PanelCaption {
    const char *name;
    const char *text;
    int left;
    int top;
    int width;
    int height;
};

// A picture button (Image2..Image5) with its caption (Label1..Label4) below it; the caption's
// text also names the button for assistive technology.
struct PanelButton {
    const char *name;
    Box box;
    bool stretch; // the icon fills the box, rather than being drawn unscaled from its corner
    PanelCaption caption;
};

// The four commands in order: Generate, Next, Automatically, Stop.
inline constexpr std::array<PanelButton, 4> kButtons {{
    {"Image2", {8, 8, 49, 49}, true, {"Label1", "Generate", 0, 64, 65, 16}},
    {"Image3", {80, 8, 49, 49}, false, {"Label2", "Next", 88, 64, 32, 16}},
    {"Image4", {152, 8, 49, 49}, false, {"Label3", "Automatically", 128, 64, 94, 16}},
    {"Image5", {224, 8, 49, 49}, false, {"Label4", "Stop", 232, 64, 33, 16}},
}};

// The slider's caption; it also names the slider for assistive technology.
inline constexpr PanelCaption kSpeedCaption {"Label5", "Speed of ILLUMINATION", 792, 8, 172, 16};

// TrackBar1. It reaches two pixels past the client area's right edge.
inline constexpr Box kSlider {976, 0, 41, 193};

// RadioGroup1 and its items, index 0 "Hopefield" and 1 "Random"; item boxes are within the group.
inline constexpr Box kModeGroup {136, 80, 81, 57};

struct ModeItem {
    const char *caption;
    Box box;
};

inline constexpr std::array<ModeItem, 2> kModeItems {{
    {"Hopefield", {8, 14, 71, 19}},
    {"Random", {8, 33, 71, 19}},
}};

/// A mode item's box in client coordinates.
inline constexpr Box modeItemInClient(const ModeItem &item)
{
    return {kModeGroup.left + item.box.left, kModeGroup.top + item.box.top, item.box.width, item.box.height};
}

} // namespace lumaspruce
