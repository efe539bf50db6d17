// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
#pragma once

/// What the program starts before its application object exists: the fonts are read on
/// another thread while Qt connects to the display (see prepareFonts()).
///
/// The window's pixels keep going to the X server through shared memory, as Qt sends them by
/// default. Sending them inline instead (QT_XCB_NO_MITSHM=1) spares a running window Qt's wait
/// for the server before each repaint over what it sent last, a few hundredths of the widget
/// window's CPU per tick; but the first frame, the whole photograph, then crosses the socket,
/// and start-up measured about a sixth slower for it.
void prepareApplication();
