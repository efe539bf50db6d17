// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "PlatformGuard.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Holds back Qt's messages while a PlatformGuard exists, then either replays them or replaces them
// with one line. The constructor installs hold, which queues everything but fatal messages; a
// fatal one makes hold build the line from the queued plugin warnings and end the process.
// Otherwise the destructor restores the earlier handler and replays the queue in order. A Qt
// message handler is a plain function with no object attached, so the queue lives at namespace
// level, where two guards alive at once would share it.
struct HeldMessage {
    QtMsgType type;
    const char *file;
    int line;
    const char *function;
    const char *category;
    QString text;
};

std::vector<HeldMessage> held;
QtMessageHandler passOn = nullptr;

// The platform plugins Qt tried, in order, from its own warnings.
std::vector<QByteArray> triedPlatforms()
{
    // The capture is the quoted name alone. Each name is kept once, at its first mention.
    static const QRegularExpression plugin(QStringLiteral("the Qt platform plugin \"([^\"]+)\""));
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

void hold(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        held.push_back({type, context.file, context.line, context.function, context.category, text});
        return;
    }
    // Qt aborts once this returns; a program that found no display has not failed that badly.
    const QByteArray line = PlatformGuard::failureLine(triedPlatforms());
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
    // Ends without running destructors, so the queue is not replayed after the line; stdio need
    // not be flushed either, hence the explicit fflush.
    std::_Exit(EXIT_FAILURE);
}

QByteArray describe(const char *variable)
{
    const QByteArray value = qgetenv(variable);
    return QByteArray(variable) + (value.isEmpty() ? QByteArray(" unset") : "=" + value);
}

} // namespace

PlatformGuard::PlatformGuard() : previous_(qInstallMessageHandler(hold))
{
    passOn = previous_;
}

PlatformGuard::~PlatformGuard()
{
    // Restored before the replay: with hold still installed, a message logged meanwhile would be
    // appended to the list being walked.
    qInstallMessageHandler(previous_);
    for (const HeldMessage &message : held) {
        const QMessageLogContext context(message.file, message.line, message.function, message.category);
        if (passOn)
            passOn(message.type, context, message.text);
        else
            qt_message_output(message.type, context, message.text);
    }
    held.clear();
}

QByteArray PlatformGuard::failureLine(const std::vector<QByteArray> &tried)
{
    QByteArray platforms;
    for (const QByteArray &name : tried)
        platforms += (platforms.isEmpty() ? "" : ", ") + name;
    // With no plugin named in the warnings, the line falls back on what was asked for.
    if (platforms.isEmpty())
        platforms =
            qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? QByteArray("the default") : qgetenv("QT_QPA_PLATFORM");
    return "lumaspruce: no display to open the window on (tried Qt platform " + platforms + " with " +
           describe("DISPLAY") + ", " + describe("WAYLAND_DISPLAY") + ", " + describe("QT_QPA_PLATFORM") +
           "); run it in a graphical session, point DISPLAY or WAYLAND_DISPLAY at a running display "
           "server, or use a virtual one: xvfb-run lumaspruce\n";
}
