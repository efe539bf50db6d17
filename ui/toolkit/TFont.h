// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// A font as the window's description gives it: a family and a height, negative for a pixel
// height. "MS Sans Serif" is rarely installed on Linux; the closest sans-serif faces stand in.
QFont makeFont(const QString &family, int height, bool bold = false);

/// Starts reading the system's fonts on another thread, to be called before the application
/// object is made: fontconfig's configuration (some dozens of files) at once, then Qt's font
/// database as soon as the application object has its platform. That is most of what the first
/// font costs, and nothing before the first font needs it, so it runs while Qt connects to the
/// display. The first makeFont() waits for the configuration; the first font measured or drawn
/// waits for the database. Does nothing where the platform backend has no configuration to
/// read ahead of Qt (see Platform::readFontConfigurationAhead).
void prepareFonts();
