// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
// check_pictures: reads background.jpg and button.jpg back and checks what the
// program relies on: baseline 8-bit three-component JPEGs of the right size,
// a red bead under every lamp centre, a grey backdrop, and a green fir with a
// brown trunk on white for the button.
//
//   check_pictures <dir>      exit status 0 when everything holds

#include "LampLayout.h"
#include "jpeg_files.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace lumaspruce;
using namespace pictures;

namespace {

int failures = 0;

void fail(const std::string &what)
{
    std::fprintf(stderr, "FAIL: %s\n", what.c_str());
    ++failures;
}

// Mean of one channel over the 3x3 block around (x, y).
int mean(const RgbPicture &pic, int x, int y, int channel)
{
    int sum = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            sum += pic.at(x + dx, y + dy)[channel];
    return sum / 9;
}

// Walks the marker segments up to the first scan and checks the frame header:
// it must be SOF0 (baseline DCT) with 8-bit samples and three components.
bool checkFrameHeader(const std::string &name, const std::vector<unsigned char> &d, int width, int height)
{
    if (d.size() < 4 || d[0] != 0xFF || d[1] != 0xD8) {
        fail(name + ": not a JPEG file");
        return false;
    }
    std::size_t pos = 2;
    while (pos + 4 <= d.size()) {
        if (d[pos] != 0xFF) {
            fail(name + ": corrupt marker sequence");
            return false;
        }
        const unsigned marker = d[pos + 1];
        const std::size_t length = (std::size_t(d[pos + 2]) << 8) | d[pos + 3];
        const bool isSof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isSof) {
            if (marker != 0xC0)
                fail(name + ": frame is not baseline (SOF" + std::to_string(marker - 0xC0) + ")");
            if (pos + 10 > d.size())
                return false;
            const int precision = d[pos + 4];
            const int h = (d[pos + 5] << 8) | d[pos + 6];
            const int w = (d[pos + 7] << 8) | d[pos + 8];
            const int components = d[pos + 9];
            if (precision != 8)
                fail(name + ": sample precision " + std::to_string(precision));
            if (components != 3)
                fail(name + ": " + std::to_string(components) + " components");
            if (w != width || h != height)
                fail(name + ": size " + std::to_string(w) + "x" + std::to_string(h));
            return true;
        }
        if (marker == 0xDA)
            break;
        pos += 2 + length;
    }
    fail(name + ": no frame header");
    return false;
}

void checkBackground(const std::string &dir)
{
    const std::string name = "background.jpg";
    const auto data = readFile(dir + "/" + name);
    if (!checkFrameHeader(name, data, 1024, 768))
        return;
    const RgbPicture pic = decodeJpeg(data);

    for (const LampBox &l : kLamps) {
        const int x = lampCentreX(l), y = lampCentreY(l);
        const int r = mean(pic, x, y, 0), g = mean(pic, x, y, 1), b = mean(pic, x, y, 2);
        if (!(r > g + 50 && r > b + 40))
            fail("no red bead under Shape" + std::to_string(l.number) + " at (" + std::to_string(x) + "," +
                 std::to_string(y) + "): rgb " + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b));
    }
    // The corners show the plain grey backdrop.
    for (auto [x, y] : {std::pair {8, 8}, std::pair {1015, 8}, std::pair {8, 380}, std::pair {1015, 380}}) {
        const int r = mean(pic, x, y, 0), g = mean(pic, x, y, 1), b = mean(pic, x, y, 2);
        if (std::abs(r - g) > 12 || std::abs(g - b) > 12 || g < 80 || g > 175)
            fail(name + ": backdrop at (" + std::to_string(x) + "," + std::to_string(y) + ") is not mid grey");
    }
}

void checkButton(const std::string &dir)
{
    const std::string name = "button.jpg";
    const auto data = readFile(dir + "/" + name);
    if (!checkFrameHeader(name, data, 50, 48))
        return;
    const RgbPicture pic = decodeJpeg(data);
    for (auto [x, y] : {std::pair {1, 1}, std::pair {48, 1}, std::pair {1, 46}, std::pair {48, 46}})
        if (mean(pic, x, y, 0) < 240 || mean(pic, x, y, 1) < 240 || mean(pic, x, y, 2) < 240)
            fail(name + ": corner is not white");
    for (auto [x, y] : {std::pair {24, 10}, std::pair {24, 22}, std::pair {24, 34}}) { // one point per tier
        const int r = mean(pic, x, y, 0), g = mean(pic, x, y, 1), b = mean(pic, x, y, 2);
        if (!(g > r + 40 && g > b + 30))
            fail(name + ": tier at y=" + std::to_string(y) + " is not green");
    }
    const int r = mean(pic, 25, 42, 0), g = mean(pic, 25, 42, 1), b = mean(pic, 25, 42, 2);
    if (!(r > g + 20 && g > b && r < 200))
        fail(name + ": no brown trunk");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <dir>\n", argv[0]);
        return 2;
    }
    checkBackground(argv[1]);
    checkButton(argv[1]);
    if (failures == 0)
        std::printf("pictures OK\n");
    return failures == 0 ? 0 : 1;
}
