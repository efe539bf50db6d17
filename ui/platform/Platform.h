// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

#include <functional>
#include <future>
#include <memory>

class QByteArray;
class QImage;
class QObject;
class QRegion;
class QSize;
class QWidget;

// Sends boxes of a window's backing store to its native window at once, past Qt's painting.
class WindowWriter {
public:
    virtual ~WindowWriter() = default;

    /// The native window it writes to.
    virtual quintptr window() const = 0;

    /// Sends `region` of `image` (the window's backing store, one image pixel a window pixel)
    /// to the window.
    virtual void put(const QImage &image, const QRegion &region) = 0;
};

// Keeps what the libraries write to the standard error past Qt's messages (libxcb writes an X
// server's refusal there itself) from the moment it is made until it is released.
class HeldErrorOutput {
public:
    virtual ~HeldErrorOutput() = default;

    /// Sends the standard error where it went before and returns what was written meanwhile.
    virtual QByteArray release() = 0;
};

// What the window needs of the system it runs on beyond what Qt offers on every platform. Each
// backend is one file: X11Platform (X11 and Linux) and GenericPlatform (Qt and the C++ library
// alone). platform() chooses one the first time it is asked, and keeps it for the whole run.
class Platform {
public:
    virtual ~Platform() = default;

    /// The backend's name, as LUMASPRUCE_PLATFORM would name it.
    virtual const char *name() const = 0;

    /// A writer for the top-level widget's native window, or null where the window's pixels go
    /// through Qt's painting only.
    virtual std::unique_ptr<WindowWriter> windowWriter(QWidget *window) = 0;

    /// Asks for the pages of paint memory that have never been written to be made present and
    /// writable in one go, before a paint writes all of them. Advice only.
    virtual void prepareFreshPaintMemory(const QImage &image) = 0;

    /// True where `message`, a native event of `eventType`, says that another client destroyed
    /// the native window of the top-level widget `window`.
    virtual bool windowDestroyedOutside(QWidget *window, const QByteArray &eventType, void *message) = 0;

    /// True where `message`, a native event of `eventType`, says that the window manager has
    /// framed the top-level widget `window` or changed its frame: from then on Qt knows the
    /// frame's size. Always false where the window system places frames itself.
    virtual bool frameChanged(QWidget *window, const QByteArray &eventType, void *message) = 0;

    /// Keeps the top-level widget's native window, made but not yet shown, from being seen
    /// unpainted until windowPainted() says its first frame has been sent, where the window
    /// system would show it at once with whatever its pixels hold: out of sight where it can be
    /// (a compositing window manager on X11), and otherwise with its still picture on it, the
    /// window's pixels as they are known before its first paint, which the window system then
    /// draws as it shows the window (X11). `paintStillPicture` paints them into an image of the
    /// window's size in its own pixels (Format_RGB32), where the backend asks for them.
    virtual void hideUntilPainted(QWidget *window, const std::function<void(QImage &)> &paintStillPicture) = 0;
    virtual void windowPainted(QWidget *window) = 0;
    /// Starts making ready, on another thread, what a still picture of at most `atMost` pixels
    /// will need, so that the window need not wait for it as it is shown.
    virtual void prepareStillPicture(const QSize &atMost) = 0;

    /// Starts reading the system's font configuration on another thread before the application
    /// object exists; an empty future where there is nothing to read ahead of Qt.
    virtual std::shared_future<void> readFontConfigurationAhead() = 0;

    /// Starts connecting to the session bus on another thread, once the application object
    /// exists; an empty future where the platform has no session bus to connect to ahead.
    virtual std::future<void> connectSessionBusAhead() = 0;

    /// Makes sure that the program leaves nothing behind where the session lacks what Qt and
    /// D-Bus expect of it. Without a session bus libdbus would launch one on X11 (dbus-launch),
    /// which outlives the program and writes into its home folder: none is started. Without
    /// XDG_RUNTIME_DIR Qt makes a runtime folder in the temporary one, only to look into it:
    /// cleanEnd() removes it again. Before any other thread exists: it may set the environment.
    virtual void prepareCleanEnd() = 0;

    /// As the program ends: removes what prepareCleanEnd() found Qt would make.
    virtual void cleanEnd() = 0;

    /// From now on the signals that ask a program to end (SIGTERM, SIGINT, SIGHUP) are kept
    /// rather than ending it, until endOnSignals() hands them to the event loop.
    virtual void holdEndSignals() = 0;

    /// Once the application object exists: runs `end` on the event loop, as long as `context`
    /// lives, when one of the signals held by holdEndSignals() comes, or has come already.
    virtual void endOnSignals(QObject *context, std::function<void()> end) = 0;

    /// Once the application object exists: readies the window system's connection for that
    /// object's end, where taking the connection down could otherwise hang the program.
    virtual void prepareConnectionEnd() = 0;

    /// Starts keeping the standard error (see HeldErrorOutput); null where it cannot.
    virtual std::unique_ptr<HeldErrorOutput> holdErrorOutput() = 0;

    /// Once the application object exists: why its display cannot show the window's colours
    /// (an X server whose visual has fewer than 15 bits of true colour), or empty.
    virtual QByteArray cannotDraw() = 0;

    /// From now on a connection to the X server that breaks under a library of the system
    /// (Xlib), not under Qt, ends the program through `lost` too.
    virtual void onConnectionLost(void (*lost)()) = 0;

    /// A new picture of `width` x `height` 32-bit pixels (QImage::Format_RGB32), laid out so
    /// that writing all of it once costs the system least; a null image where there is no
    /// memory for it.
    virtual QImage newPicturePixels(int width, int height) = 0;
};

/// The backend of this run: the X11/Linux one where it is built, unless the environment
/// variable LUMASPRUCE_PLATFORM is "generic"; otherwise the generic one.
Platform &platform();
