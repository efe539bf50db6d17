// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// lumaspruce_make_page TEMPLATE ICON OUTPUT BOLD_FONT REGULAR_FONT: writes the page's index.html
// from its template, with the window's controls in place of the line "@CONTROLS@": TForm1
// itself, built with the page's toolkit, gives every control, its place and its settings, so
// that the markup and the program agree; the layout tables give what the window does not keep
// (which caption names which button). "@ICON@" becomes the JPEG ICON as a data: address: the
// browser asks for a page's icon when it likes, after the page has loaded too, and this page
// asks the network for nothing once loaded. "@BOLD_FONT@" and "@REGULAR_FONT@" become the
// window's font (assets/LumaspruceSans-*.ttf) as data: addresses, so that the captions have the
// widths of their boxes in every browser.
#include "TFormAccessible.h"
#include "TImage.h"
#include "TLabel.h"
#include "TRadioGroup.h"
#include "TShape.h"
#include "TTrackBar.h"
#include "Unit1.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>

namespace {

std::string place(int left, int top, int width, int height)
{
    std::ostringstream out;
    out << "left:" << left << "px;top:" << top << "px;width:" << width << "px;height:" << height << "px";
    return out.str();
}

std::string place(const TRect &box)
{
    return place(box.Left, box.Top, box.Width, box.Height);
}

std::string caption(const TLabel &label)
{
    std::ostringstream out;
    // The captions name their controls for assistive technology (aria-labelledby), so they
    // are not read a second time as text of their own.
    out << "<span id=\"" << label.Name()
        << "\" class=\"caption\" aria-hidden=\"true\" style=\"left:" << label.BoundsRect().Left
        << "px;top:" << label.BoundsRect().Top << "px\">" << label.Caption() << "</span>\n";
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
    const TForm1 form;
    const auto &components = form.components();
    const auto indexOf = [&components](const TComponent *component) {
        return std::find(components.begin(), components.end(), component) - components.begin();
    };
    std::ostringstream out;
    // Bottom to top as on the desktop: the photograph, the lamps, the picture buttons, the
    // captions; the slider and the mode group lie above them all (CSS).
    out << "<img id=\"" << form.Image1->Name() << "\" class=\"photo\" src=\"" << form.Image1->Picture()->FileName()
        << "\" alt=\"\" style=\"left:" << form.Image1->BoundsRect().Left << "px;top:" << form.Image1->BoundsRect().Top
        << "px\">\n";
    out << "<div id=\"Lamps\" role=\"group\" aria-label=\"" << form.LampBoard->Text() << "\">\n";
    for (const TShape *lamp : form.Shapes) {
        // A circle as wide as its box and centred in its height: Shape20's 15 x 17 box holds
        // a 15-pixel circle one pixel below its top.
        const TRect &box = lamp->BoundsRect();
        const int diameter = std::min(box.Width, box.Height);
        out << "<div id=\"" << lamp->Name() << "\" class=\"lamp\" role=\"img\" aria-label=\"" << lamp->accessibleText()
            << "\" style=\"" << place(box.Left, box.Top + (box.Height - diameter) / 2, diameter, diameter)
            << "\"></div>\n";
    }
    out << "</div>\n";
    // Tab order as on the desktop: the slider first, then the mode group; the picture buttons,
    // which are real buttons here, follow.
    const TTrackBar &bar = *form.TrackBar1;
    out << "<input id=\"" << bar.Name() << "\" type=\"range\" aria-labelledby=\"" << form.Label5->Name() << "\" min=\""
        << bar.Min() << "\" max=\"" << bar.Max() << "\" step=\"1\" value=\"" << bar.Position() << "\" style=\""
        << place(bar.BoundsRect()) << ";--thumb:" << bar.ThumbLength()
        << "px;--travel:" << (bar.BoundsRect().Height - bar.ThumbLength()) << "px;--gaps:" << (bar.Max() - bar.Min())
        << "\"" << (form.ActiveControl() == &bar ? " autofocus" : "") << ">\n";
    const TRadioGroup &group = *form.RadioGroup1;
    out << "<div id=\"" << group.Name() << "\" role=\"radiogroup\" aria-label=\"" << group.AccessibleName()
        << "\" style=\"" << place(group.BoundsRect()) << "\">\n";
    for (std::size_t index = 0; index < group.Items().size(); ++index) {
        const TRadioGroup::Item &item = group.Items()[index];
        out << "<label class=\"item\" style=\"" << place(item.bounds)
            << "\"><input type=\"radio\" name=\"mode\" value=\"" << index << "\""
            << (static_cast<int>(index) == group.ItemIndex() ? " checked" : "") << ">" << item.caption << "</label>\n";
    }
    out << "</div>\n";
    const TImage *const buttons[] = {form.Image2, form.Image3, form.Image4, form.Image5};
    const TLabel *const captions[] = {form.Label1, form.Label2, form.Label3, form.Label4};
    for (std::size_t index = 0; index < std::size(buttons); ++index) {
        const TImage &button = *buttons[index];
        out << "<button id=\"" << button.Name() << "\" type=\"button\" class=\"picture"
            << (button.Stretch() ? " stretch" : "") << "\" data-control=\"" << indexOf(&button)
            << "\" aria-labelledby=\"" << captions[index]->Name() << "\" style=\"" << place(button.BoundsRect())
            << "\"><img src=\"" << button.Picture()->FileName() << "\" alt=\"\""
            << (button.Stretch() ? " width=\"49\" height=\"49\"" : "") << "></button>\n";
    }
    for (const TLabel *label : {form.Label1, form.Label2, form.Label3, form.Label4, form.Label5})
        out << caption(*label);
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
    const TForm1 form;
    const std::pair<std::string, std::string> values[] = {{"@CLIENT_WIDTH@", std::to_string(form.ClientWidth())},
                                                          {"@CLIENT_HEIGHT@", std::to_string(form.ClientHeight())},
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
