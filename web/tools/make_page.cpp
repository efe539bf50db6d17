// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// lumaspruce_make_page TEMPLATE ICON OUTPUT BOLD_FONT REGULAR_FONT: writes the page's index.html from its template,
// with the window's controls in place of the line "@CONTROLS@", placed and sized from the same tables as the desktop
// window's, and the slider's and the mode group's settings taken from the page's own form (WebForm1), so that the
// markup and the program agree. "@ICON@" becomes the JPEG ICON as a data: address: the browser asks for a page's icon
// when it likes, after the page has loaded too, and this page asks the network for nothing once loaded.
// "@BOLD_FONT@" and "@REGULAR_FONT@" become the window's font (assets/LumaspruceSans-*.ttf) as
// data: addresses, so that the captions have the widths of their boxes in every browser.
#include "LampLayout.h"
#include "PanelLayout.h"
#include "WebForm1.h"

#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>

using namespace lumaspruce;

namespace {

// The slider's thumb is as long as the desktop slider's; the page's script and style know it too.
constexpr int kThumbLength = 20;

std::string place(int left, int top, int width, int height)
{
    std::ostringstream out;
    out << "left:" << left << "px;top:" << top << "px;width:" << width << "px;height:" << height << "px";
    return out.str();
}

std::string place(const Box &box)
{
    return place(box.left, box.top, box.width, box.height);
}

std::string caption(const PanelCaption &spec)
{
    std::ostringstream out;
    // The captions name their controls for assistive technology (aria-labelledby), so they
    // are not read a second time as text of their own.
    out << "<span id=\"" << spec.name << "\" class=\"caption\" aria-hidden=\"true\" style=\"left:" << spec.left
        << "px;top:" << spec.top << "px\">" << spec.text << "</span>\n";
    return out.str();
}

std::string dataAddress(const std::string &jpeg, const char *type = "image/jpeg")
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out = std::string("data:") + type + ";base64,";
    for (std::size_t i = 0; i < jpeg.size(); i += 3) {
        const std::size_t left = jpeg.size() - i;
        std::uint32_t group = static_cast<unsigned char>(jpeg[i]) << 16;
        if (left > 1)
            group |= static_cast<unsigned char>(jpeg[i + 1]) << 8;
        if (left > 2)
            group |= static_cast<unsigned char>(jpeg[i + 2]);
        out += kDigits[(group >> 18) & 63];
        out += kDigits[(group >> 12) & 63];
        out += left > 1 ? kDigits[(group >> 6) & 63] : '=';
        out += left > 2 ? kDigits[group & 63] : '=';
    }
    return out;
}

std::string controls()
{
    const WebForm1 form;
    std::ostringstream out;
    // Bottom to top as on the desktop: the photograph, the lamps, the picture buttons, the
    // captions; the slider and the mode group lie above them all (CSS).
    out << "<img id=\"Image1\" class=\"photo\" src=\"background.jpg\" alt=\"\" style=\"left:" << -kPhotoShiftX
        << "px;top:0\">\n";
    out << "<div id=\"Lamps\" role=\"group\" aria-label=\"Lamps\">\n";
    for (const LampBox &lamp : kLamps) {
        // A circle as wide as its box and centred in its height: Shape20's 15 x 17 box holds
        // a 15-pixel circle one pixel below its top.
        const int diameter = std::min(lamp.width, lamp.height);
        out << "<div id=\"Shape" << lamp.number << "\" class=\"lamp\" role=\"img\" aria-label=\"Lamp " << lamp.number
            << ": not lit\" style=\"" << place(lamp.left, lamp.top + (lamp.height - diameter) / 2, diameter, diameter)
            << "\"></div>\n";
    }
    out << "</div>\n";
    // Tab order as on the desktop: the slider first, then the mode group; the picture buttons,
    // which are real buttons here, follow.
    const auto &bar = form.TrackBar1;
    out << "<input id=\"TrackBar1\" type=\"range\" aria-labelledby=\"Label5\" min=\"" << bar.Min << "\" max=\""
        << bar.Max << "\" step=\"1\" value=\"" << bar.Position() << "\" style=\"" << place(kSlider)
        << ";--travel:" << (kSlider.height - kThumbLength) << "px;--gaps:" << (bar.Max - bar.Min) << "\" autofocus>\n";
    out << "<div id=\"RadioGroup1\" role=\"radiogroup\" aria-label=\"Mode\" style=\"" << place(kModeGroup) << "\">\n";
    for (std::size_t index = 0; index < kModeItems.size(); ++index) {
        const ModeItem &item = kModeItems[index];
        out << "<label class=\"item\" style=\"" << place(item.box) << "\"><input type=\"radio\" name=\"mode\" value=\""
            << index << "\"" << (static_cast<int>(index) == form.ItemIndex() ? " checked" : "") << ">" << item.caption
            << "</label>\n";
    }
    out << "</div>\n";
    for (std::size_t index = 0; index < kButtons.size(); ++index) {
        const PanelButton &button = kButtons[index];
        out << "<button id=\"" << button.name << "\" type=\"button\" class=\"picture"
            << (button.stretch ? " stretch" : "") << "\" data-command=\"" << index << "\" aria-labelledby=\""
            << button.caption.name << "\" style=\"" << place(button.box) << "\"><img src=\"button.jpg\" alt=\"\""
            << (button.stretch ? " width=\"49\" height=\"49\"" : "") << "></button>\n";
    }
    for (const PanelButton &button : kButtons)
        out << caption(button.caption);
    out << caption(kSpeedCaption);
    return out.str();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 6) {
        std::cerr << "usage: lumaspruce_make_page TEMPLATE ICON OUTPUT BOLD_FONT REGULAR_FONT\n";
        return 2;
    }
    std::string icon, boldFont, regularFont;
    for (const auto &[path, bytes] :
         {std::pair {argv[2], &icon}, std::pair {argv[4], &boldFont}, std::pair {argv[5], &regularFont}}) {
        std::ifstream file(path, std::ios::binary);
        bytes->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (!file || bytes->empty()) {
            std::cerr << "lumaspruce_make_page: cannot read " << path << "\n";
            return 1;
        }
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "lumaspruce_make_page: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::pair<std::string, std::string> values[] = {{"@CLIENT_WIDTH@", std::to_string(kClientWidth)},
                                                          {"@CLIENT_HEIGHT@", std::to_string(kClientHeight)},
                                                          {"@ICON@", dataAddress(icon)},
                                                          {"@BOLD_FONT@", dataAddress(boldFont, "font/ttf")},
                                                          {"@REGULAR_FONT@", dataAddress(regularFont, "font/ttf")}};
    std::ostringstream page;
    std::string line;
    bool placed = false;
    while (std::getline(in, line)) {
        if (line == "@CONTROLS@") {
            page << controls();
            placed = true;
        } else {
            for (const auto &[key, value] : values)
                for (auto at = line.find(key); at != std::string::npos; at = line.find(key, at + value.size()))
                    line.replace(at, key.size(), value);
            page << line << '\n';
        }
    }
    if (!placed) {
        std::cerr << "lumaspruce_make_page: no @CONTROLS@ line in " << argv[1] << "\n";
        return 1;
    }
    std::ofstream out(argv[3], std::ios::binary);
    out << page.str();
    if (!out.flush()) {
        std::cerr << "lumaspruce_make_page: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
