// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
#include "TApplication.h"

#include "Platform.h"
#include "TFont.h"

#include <QCoreApplication>

#include <future>

namespace {

std::future<void> &sessionBusAhead()
{
    static std::future<void> ahead;
    return ahead;
}

void waitForSessionBus()
{
    if (sessionBusAhead().valid())
        sessionBusAhead().wait();
}

// Qt's accessibility asks for the session bus the first time a widget reports a change (the
// slider's first value, as the window is made) and waits there until it is connected, or
// until D-Bus has given up looking for one. Asked for on another thread as soon as the
// application object exists, the connection is made while the program goes on.
void connectSessionBusAhead()
{
    if (sessionBusAhead().valid())
        return;
    sessionBusAhead() = platform().connectSessionBusAhead();
    if (sessionBusAhead().valid())
        qAddPostRoutine(waitForSessionBus);
}

} // namespace

void prepareApplication()
{
    platform().prepareCleanEnd(); // before the threads below start
    prepareFonts();
    qAddPreRoutine(connectSessionBusAhead);
}
