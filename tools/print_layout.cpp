// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
//
// lumaspruce_layout: prints the window's layout tables for shell scripts, one thing a line,
// in client coordinates (boxes as left top width height):
//
//   client 1015 753
//   lamp <number> <left> <top> <width> <height>            Shape1 .. Shape100
//   button <name> <caption> <left> <top> <width> <height>  Image2 .. Image5
//   caption <name> <left> <top> <text>                     Label1 .. Label5; the text may hold spaces
//   slider <left> <top> <width> <height>                   TrackBar1
//   group <left> <top> <width> <height>                    RadioGroup1
//   item <caption> <left> <top> <width> <height>           its items, index 0 first
//
// so that `while read -r kind rest` or `awk '$1 == "lamp"'` finds what a script needs without
// reading the C++ headers.
#include "LampLayout.h"
#include "PanelLayout.h"

#include <cstdio>

using namespace lumaspruce;

namespace {

void printBox(const Box &box)
{
    std::printf(" %d %d %d %d\n", box.left, box.top, box.width, box.height);
}

void printCaption(const PanelCaption &caption)
{
    std::printf("caption %s %d %d %s\n", caption.name, caption.left, caption.top, caption.text);
}

} // namespace

int main()
{
    std::printf("client %d %d\n", kClientWidth, kClientHeight);
    for (const LampBox &lamp : kLamps)
        std::printf("lamp %d %d %d %d %d\n", lamp.number, lamp.left, lamp.top, lamp.width, lamp.height);
    for (const PanelButton &button : kButtons) {
        std::printf("button %s %s", button.name, button.caption.text);
        printBox(button.box);
    }
    for (const PanelButton &button : kButtons)
        printCaption(button.caption);
    printCaption(kSpeedCaption);
    std::printf("slider");
    printBox(kSlider);
    std::printf("group");
    printBox(kModeGroup);
    for (const ModeItem &item : kModeItems) {
        std::printf("item %s", item.caption);
        printBox(modeItemInClient(item));
    }
    return 0;
}
