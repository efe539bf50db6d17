// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <vector>

// Watches the creation of the application object. Qt ends the program with an abort and a
// page of advice when none of its platform plugins can reach a display (no DISPLAY, a server
// that isn't there, a missing Wayland socket, an unknown QT_QPA_PLATFORM). While the guard
// lives, Qt's messages are held back; if Qt gives up, the program prints one line saying
// what was tried and what to do, and exits with status 1. Otherwise the held messages are
// passed on when the guard ends, as Qt would have printed them.
class PlatformGuard {
public:
    PlatformGuard();
    ~PlatformGuard();
    PlatformGuard(const PlatformGuard &) = delete;
    PlatformGuard &operator=(const PlatformGuard &) = delete;

    /// The line printed when no display can be reached, from the platform plugins Qt reported
    /// trying and the environment that chose them.
    static QByteArray failureLine(const std::vector<QByteArray> &triedPlatforms);

private:
    QtMessageHandler previous_;
};
