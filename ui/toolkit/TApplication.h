// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
#pragma once

/// What the program sets up for itself before its application object exists. Both only shape
/// how Qt shows the window; a setting the user has made in the environment wins.
/// - On X11 the window's pixels go to the X server inline rather than through shared memory
///   (QT_XCB_NO_MITSHM=1). A run's repaints are a few small boxes, and Qt's shared-memory path
///   waits for the server at each paint over what it last sent, which costs a running window
///   more than copying the boxes does.
/// - The font configuration is read on another thread while Qt connects to the display (see
///   prepareFonts()).
void prepareApplication();
