// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
//
// The background photograph: a snow-covered fir against a plain grey studio backdrop, with
// the red bead garland wound round it under the window's lamps.
#pragma once

#include <QImage>

namespace pictures {

inline constexpr int kPhotoW = 1024;
inline constexpr int kPhotoH = 768;

/// Paints the photograph, 1024 x 768; the same every time.
QImage renderBackground();

} // namespace pictures
