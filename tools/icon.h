// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
//
// The flat fir: the picture buttons' icon, and the application icon for the desktop's icon
// theme built from the same shapes.
#pragma once

#include <QImage>
#include <QString>

namespace pictures {

inline constexpr int kButtonW = 50;
inline constexpr int kButtonH = 48;

/// Paints the button icon, 50 x 48: a green fir of three tiers with a brown trunk on white.
QImage renderButton();

/// Writes lumaspruce.svg and lumaspruce-<N>.png for every icon size into `dir`.
bool writeIcons(const QString &dir);

} // namespace pictures
