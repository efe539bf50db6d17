// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// The backend for X11 and Linux: the lamps' changes go to the X server inline, the window's
// destruction by another client is seen in X's own events, and the kernel, fontconfig and the
// session bus are asked ahead for what the first frame will need.
#include "Backends.h"
#include "Platform.h"
#include "X11WindowWriter.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>

#include <xcb/xcb.h>

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

xcb_connection_t *qtConnection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// An atom on Qt's connection; none where there is no X11 connection.
xcb_atom_t atomNamed(const char *name)
{
    xcb_connection_t *connection = qtConnection();
    if (!connection)
        return XCB_ATOM_NONE;
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

xcb_atom_t frameExtentsAtom()
{
    static const xcb_atom_t atom = atomNamed("_NET_FRAME_EXTENTS");
    return atom;
}

xcb_atom_t opacityAtom()
{
    static const xcb_atom_t atom = atomNamed("_NET_WM_WINDOW_OPACITY");
    return atom;
}

class X11Platform final : public Platform {
public:
    const char *name() const override { return "x11"; }

    std::unique_ptr<WindowWriter> windowWriter(QWidget *window) override { return X11WindowWriter::create(window); }

    // The memory of the window's first paint is fresh: on X11 the buffer Qt shares with the X
    // server, written page by page. Each first write to a page is a fault of its own, costly in
    // a virtual machine; one request to the kernel makes them all present at once. A kernel
    // older than 5.14 refuses it, and the paint faults the pages in as before.
    void prepareFreshPaintMemory(const QImage &image) override
    {
        static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        const uchar *first = image.constBits();
        const std::uintptr_t intoPage = reinterpret_cast<std::uintptr_t>(first) % page;
        (void)madvise(const_cast<uchar *>(first - intoPage),
                      intoPage + static_cast<std::uintptr_t>(image.sizeInBytes()),
                      MADV_POPULATE_WRITE); // advice only
    }

    // Another client, or a window manager that crashed, can destroy the window under the program.
    bool windowDestroyedOutside(QWidget *window, const QByteArray &eventType, void *message) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        return (event->response_type & 0x7f) == XCB_DESTROY_NOTIFY &&
               static_cast<const xcb_destroy_notify_event_t *>(message)->window == window->winId();
    }

    // The window manager announces the frame it draws around a window in _NET_FRAME_EXTENTS,
    // which it sets as it frames the window and whenever the frame changes.
    bool frameChanged(QWidget *window, const QByteArray &eventType, void *message) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *property = static_cast<const xcb_property_notify_event_t *>(message);
        return property->window == window->winId() && property->atom == frameExtentsAtom();
    }

    // Qt maps a window before its first paint, and the first paint waits for the window
    // manager's activation, which follows the map. A compositing window manager (xfwm4,
    // mutter, a compositor beside any other) shows a mapped window at once, frame and all,
    // with the window's pixels as they are: the window's background is none, so they hold
    // what the server copied there or nothing (black). A window of opacity 0 it shows as
    // nothing until the property goes, once the first frame has been sent. Window managers
    // that do not composite ignore it.
    void hideUntilPainted(QWidget *window) override
    {
        xcb_connection_t *connection = qtConnection();
        if (!connection || !window->internalWinId())
            return;
        const std::uint32_t transparent = 0;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->internalWinId()), opacityAtom(),
                            XCB_ATOM_CARDINAL, 32, 1, &transparent);
    }

    void windowPainted(QWidget *window) override
    {
        xcb_connection_t *connection = qtConnection();
        if (!connection || !window->internalWinId())
            return;
        xcb_delete_property(connection, xcb_window_t(window->internalWinId()), opacityAtom());
        xcb_flush(connection);
    }

    // Qt's font database links fontconfig itself; the program looks it up among the libraries
    // already loaded rather than depending on it, and leaves it to Qt where it is not there.
    std::shared_future<void> readFontConfigurationAhead() override
    {
        void *fontconfig = dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_NOLOAD);
        if (!fontconfig)
            return {};
        using Init = int (*)();
        const auto init = reinterpret_cast<Init>(dlsym(fontconfig, "FcInit"));
        if (!init)
            return {};
        return std::async(std::launch::async, [init] { (void)init(); }).share();
    }

    // Qt's accessibility asks for the session bus the first time a widget reports a change and
    // waits there until it is connected, or until D-Bus has given up looking for one.
    std::future<void> connectSessionBusAhead() override
    {
        return std::async(std::launch::async, [] { (void)QDBusConnection::sessionBus(); });
    }

    // Decoding writes every page of a picture once, and each first write to a small page is a
    // fault of its own. Pixels of 2 MiB or more therefore start on a 2 MiB boundary, and the
    // kernel is asked to back each whole 2 MiB of them with one large page where it offers that
    // (transparent huge pages, "madvise" or "always"). What lies past the last whole 2 MiB stays
    // in small pages, so that a picture takes no more memory than it would otherwise.
    QImage newPicturePixels(int width, int height) override
    {
        constexpr std::size_t kLargePage = std::size_t {2} << 20;
        const auto bytesPerLine = static_cast<std::size_t>(width) * 4;
        const std::size_t bytes = bytesPerLine * static_cast<std::size_t>(height);
        if (bytes < kLargePage)
            return QImage(width, height, QImage::Format_RGB32);
        void *pixels = std::aligned_alloc(kLargePage, (bytes + kLargePage - 1) / kLargePage * kLargePage);
        if (!pixels)
            return {};
        (void)madvise(pixels, bytes / kLargePage * kLargePage, MADV_HUGEPAGE); // advice only
        return QImage(static_cast<uchar *>(pixels), width, height, static_cast<qsizetype>(bytesPerLine),
                      QImage::Format_RGB32, std::free, pixels);
    }
};

} // namespace

Platform &x11Platform()
{
    static X11Platform x11;
    return x11;
}
