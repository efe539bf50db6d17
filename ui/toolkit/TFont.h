// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// A font as the window's description gives it: a family and a height, negative for a pixel
// height. "MS Sans Serif", which the window's layout was made for and few machines have, is
// drawn in the font the toolkit carries, "Lumaspruce Sans" (assets/), on every machine and
// whatever fonts it has: its bold face at 13 pixels gives each caption the width of its box
// in the layout, and its regular face at 11 pixels keeps the mode items inside their group.
// Letters it does not carry come from the system's fonts.
QFont makeFont(const QString &family, int height, bool bold = false);

/// The family that stands in for "MS Sans Serif".
inline constexpr const char *kCarriedFamily = "Lumaspruce Sans";

/// Starts reading the system's fonts on another thread, to be called before the application
/// object is made: fontconfig's configuration (some dozens of files) at once, then Qt's font
/// database as soon as the application object has its platform. That is most of what the first
/// font costs, and nothing before the first font needs it, so it runs while Qt connects to the
/// display. The first makeFont() waits for the configuration; the first font measured or drawn
/// waits for the database. Does nothing where the platform backend has no configuration to
/// read ahead of Qt (see Platform::readFontConfigurationAhead).
void prepareFonts();
