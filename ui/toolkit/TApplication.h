// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
#pragma once

/// What the program starts before its application object exists: the fonts are read on
/// another thread while Qt connects to the display (see prepareFonts()), and the session bus
/// is connected to on another thread once the application object is there.
///
/// Qt keeps sending the window's pixels to the X server through shared memory, as it does by
/// default: with QT_XCB_NO_MITSHM=1 the first frame, the whole photograph, would cross the
/// socket, which makes start-up slower. The lamps' changes, small and fifty a second, go
/// inline all the same, past Qt's painting (see ui/platform/X11WindowWriter).
void prepareApplication();
