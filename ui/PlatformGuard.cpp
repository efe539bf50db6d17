// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "PlatformGuard.h"

#include "Platform.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// Turns Qt's start-up and connection failures into one line on the standard error and a distinct
// exit status. While a guard starts up, hold queues Qt's messages and the platform layer holds the
// error output; a fatal message then ends the program with a line built from both. Once
// connected() is called, it releases what was held, and if the platform can draw it swaps in
// watch, which passes messages on but ends the program when one reports a lost connection. Message
// handlers are plain functions, so this state lives at file scope and serves one guard at a time.
struct HeldMessage {
    QtMsgType type;
    // Only the text is owned; the pointers are kept as Qt passed them and must stay valid until
    // the message is replayed.
    const char *file;
    int line;
    const char *function;
    const char *category;
    QString text;
};

std::vector<HeldMessage> held;
std::unique_ptr<HeldErrorOutput> heldOutput;
QtMessageHandler passOn = nullptr;

// The platform plugins Qt tried, in order, from its own warnings.
std::vector<QByteArray> triedPlatforms()
{
    static const QRegularExpression plugin(QStringLiteral("the Qt platform plugin \"([^\"]+)\""));
    // A name is kept once, at its first mention: warnings about wayland, xcb and wayland again
    // give wayland, xcb.
    std::vector<QByteArray> tried;
    for (const HeldMessage &message : held) {
        const QRegularExpressionMatch match = plugin.match(message.text);
        if (match.hasMatch()) {
            const QByteArray name = match.captured(1).toLocal8Bit();
            if (std::find(tried.begin(), tried.end(), name) == tried.end())
                tried.push_back(name);
        }
    }
    return tried;
}

[[noreturn]] void endWith(const QByteArray &line, int status)
{
    if (heldOutput)
        (void)heldOutput->release(); // the line goes where the standard error went
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
    platform().cleanEnd();
    // _Exit runs no destructors or exit handlers and need not flush stdio, hence the flush and
    // cleanEnd above.
    std::_Exit(status);
}

// Qt's xcb and Wayland platforms each report a broken connection in their own words (the
// Wayland one from two threads at once), and then end the program with status 1.
[[noreturn]] void endOnLostConnection(bool wayland)
{
    static std::atomic_flag told = ATOMIC_FLAG_INIT;
    // test_and_set returns the old value, so only the first caller gets past it; later ones must
    // not return to Qt, which would end the program with its own status.
    if (!told.test_and_set())
        endWith(PlatformGuard::lostLine(wayland), PlatformGuard::kConnectionLost);
    for (;;) // the first thread to tell it ends the program
        std::this_thread::yield();
}

// Shares the flag with the message path, so whichever notices the loss first prints the only line.
void endOnLostX11Connection()
{
    endOnLostConnection(false);
}

void endIfConnectionLost(const QString &text)
{
    if (text.startsWith(QLatin1String("The X11 connection broke")))
        endOnLostConnection(false);
    if (text.startsWith(QLatin1String("The Wayland connection broke")))
        endOnLostConnection(true);
}

void hold(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    endIfConnectionLost(text);
    if (type != QtFatalMsg) {
        held.push_back({type, context.file, context.line, context.function, context.category, text});
        return;
    }
    // Qt aborts once this returns; a program that found no display has not failed that badly.
    // An X server that refuses a client says why, and libxcb writes the reason straight to the
    // standard error: what was written there is that reason.
    const QByteArray written = heldOutput ? heldOutput->release().trimmed() : QByteArray();
    // The fatal message itself is never queued, so the names come from the warnings before it.
    const std::vector<QByteArray> tried = triedPlatforms();
    // Captured output counts as a refusal only if xcb was tried; otherwise it may be unrelated
    // text.
    if (!written.isEmpty() && std::find(tried.begin(), tried.end(), "xcb") != tried.end())
        endWith(PlatformGuard::refusedLine(written), PlatformGuard::kRefused);
    endWith(PlatformGuard::failureLine(tried), PlatformGuard::kNoDisplay);
}

void passOnMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (passOn) {
        passOn(type, context, text);
        return;
    }
    const QByteArray line = qFormatLogMessage(type, context, text).toLocal8Bit() + '\n';
    std::fputs(line.constData(), stderr);
}

void watch(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    endIfConnectionLost(text);
    passOnMessage(type, context, text);
}

QByteArray describe(const char *variable)
{
    // An empty variable reads the same as a missing one: DISPLAY set to :0 gives "DISPLAY=:0",
    // empty gives "DISPLAY unset".
    const QByteArray value = qgetenv(variable);
    return QByteArray(variable) + (value.isEmpty() ? QByteArray(" unset") : "=" + value);
}

} // namespace

PlatformGuard::PlatformGuard() : previous_(qInstallMessageHandler(hold))
{
    passOn = previous_;
    heldOutput = platform().holdErrorOutput();
}

PlatformGuard::~PlatformGuard()
{
    // Restoring the handler first keeps new messages out of the queue being cleared; any still
    // held are dropped unprinted.
    qInstallMessageHandler(previous_);
    heldOutput.reset();
    held.clear();
}

bool PlatformGuard::connected()
{
    // The error output is released before the replay, or the replayed messages would be captured
    // too.
    if (heldOutput) {
        const QByteArray written = heldOutput->release();
        heldOutput.reset();
        std::fputs(written.constData(), stderr);
    }
    for (const HeldMessage &message : held)
        passOnMessage(message.type, QMessageLogContext(message.file, message.line, message.function, message.category),
                      message.text);
    held.clear();
    const QByteArray cannot = platform().cannotDraw();
    if (!cannot.isEmpty()) {
        std::fputs(("lumaspruce: " + cannot + '\n').constData(), stderr);
        return false;
    }
    qInstallMessageHandler(watch);
    platform().onConnectionLost(endOnLostX11Connection);
    return true;
}

QByteArray PlatformGuard::failureLine(const std::vector<QByteArray> &tried)
{
    QByteArray platforms;
    for (const QByteArray &name : tried)
        platforms += (platforms.isEmpty() ? "" : ", ") + name;
    // With no names found, the requested platform is reported, or "the default" if none was
    // requested.
    if (platforms.isEmpty())
        platforms =
            qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? QByteArray("the default") : qgetenv("QT_QPA_PLATFORM");
    return "lumaspruce: no display to open the window on (tried Qt platform " + platforms + " with " +
           describe("DISPLAY") + ", " + describe("WAYLAND_DISPLAY") + ", " + describe("QT_QPA_PLATFORM") +
           "); run it in a graphical session, point DISPLAY or WAYLAND_DISPLAY at a running display "
           "server, or use a virtual one: xvfb-run lumaspruce\n";
}

QByteArray PlatformGuard::refusedLine(const QByteArray &reason)
{
    // Collapses line breaks and runs of spaces, so a reason of several lines still fits the single
    // line.
    const QByteArray oneLine = reason.simplified();
    return "lumaspruce: the X server at " + describe("DISPLAY") + " refused the connection (\"" + oneLine +
           "\"); run the program with that server's authorisation, the cookie in the file XAUTHORITY names "
           "(" +
           describe("XAUTHORITY") + ": ~/.Xauthority), or from a terminal of that session\n";
}

QByteArray PlatformGuard::lostLine(bool wayland)
{
    if (wayland)
        return "lumaspruce: the connection to the Wayland compositor at " + describe("WAYLAND_DISPLAY") +
               " was lost (the compositor ended or dropped the program); the window is gone\n";
    return "lumaspruce: the connection to the X server at " + describe("DISPLAY") +
           " was lost (the server ended or dropped the program); the window is gone\n";
}
