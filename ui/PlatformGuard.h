// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <memory>
#include <vector>

class HeldErrorOutput;

// Turns each way the display can fail the program into one line on the standard error and an
// exit status of its own, where Qt would abort with a page of advice, or print its and Xlib's
// lines and end with status 1.
//
// Made before the application object: while Qt connects, its messages and what the libraries
// write to the standard error are held back. If Qt gives up, the program prints one line
// saying what was tried and what to do: no display to reach, or a server that refused the
// connection. Otherwise connected() passes the held messages on, refuses a display the window
// cannot be drawn on, and from then on, for as long as the guard lives, ends the program in one
// line when the connection to the display breaks.
class PlatformGuard {
public:
    /// The program's exit statuses where the display fails it (the manual page lists them).
    enum Status : int { kNoDisplay = 1, kRefused = 2, kConnectionLost = 3, kCannotDraw = 4 };

    PlatformGuard();
    ~PlatformGuard();
    PlatformGuard(const PlatformGuard &) = delete;
    PlatformGuard &operator=(const PlatformGuard &) = delete;

    /// Once the application object exists. False, with the line printed, where the display
    /// cannot show the window: the program then ends with kCannotDraw.
    bool connected();

    /// The line printed when no display can be reached, from the platform plugins Qt reported
    /// trying and the environment that chose them.
    static QByteArray failureLine(const std::vector<QByteArray> &triedPlatforms);

    /// The line printed when an X server refused the connection, with the reason it gave.
    static QByteArray refusedLine(const QByteArray &reason);

    /// The line printed when the connection to the display broke during the run.
    static QByteArray lostLine(bool wayland);

private:
    QtMessageHandler previous_;
};
