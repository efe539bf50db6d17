// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
//
// JPEG files as the picture tools read and write them, through libjpeg directly, so that the
// format does not depend on Qt's image plugins. A file libjpeg cannot handle ends the tool
// with libjpeg's own message.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pictures {

/// Pixels as rows of red, green and blue bytes, top row first.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    const unsigned char *at(int x, int y) const { return &rgb[(std::size_t(y) * width + x) * 3]; }
};

/// The whole file, or nothing when it cannot be read.
std::vector<unsigned char> readFile(const std::string &path);

/// Decodes a JPEG stream to RGB at full size.
RgbPicture decodeJpeg(const std::vector<unsigned char> &data);

/// Writes a baseline JPEG, 8-bit RGB, without chroma subsampling (which keeps the red beads
/// crisp), at `quality` (0..100).
bool writeJpeg(const RgbPicture &picture, const std::string &path, int quality);

} // namespace pictures
