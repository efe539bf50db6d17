// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// The backend for X11 and Linux: the lamps' changes go to the X server inline, the window's
// destruction by another client is seen in X's own events, and the kernel, fontconfig and the
// session bus are asked ahead for what the first frame will need. The signals that end a
// program, the standard error and the session bus's address are POSIX's and libdbus's.
#include "Backends.h"
#include "Platform.h"
#include "X11WindowWriter.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QSocketNotifier>
#include <QWidget>
#include <qpa/qplatformnativeinterface.h>

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The self-pipe of the signals that end the program: the handler only writes the signal's
// number, which is all a signal handler may safely do; the event loop reads it.
std::array<int, 2> endSignalPipe {-1, -1};

extern "C" void keepEndSignal(int signal)
{
    const int saved = errno;
    const auto byte = static_cast<char>(signal);
    (void)!write(endSignalPipe[1], &byte, 1);
    errno = saved;
}

void (*connectionLost)() = nullptr;

extern "C" int endOnLostXlibConnection(void *)
{
    if (connectionLost)
        connectionLost();
    std::_Exit(EXIT_FAILURE);
}

// The standard error goes into a pipe of its own while held; what does not fit in the pipe
// (far more than a server's refusal) is dropped rather than making a writer wait.
class PipedErrorOutput final : public HeldErrorOutput {
public:
    static std::unique_ptr<PipedErrorOutput> create()
    {
        std::array<int, 2> ends {};
        if (pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0)
            return nullptr;
        (void)fcntl(ends[0], F_SETPIPE_SZ, 1 << 20); // a larger pipe where the system allows
        std::fflush(stderr);
        const int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
        if (saved < 0 || dup2(ends[1], STDERR_FILENO) < 0) {
            for (const int fd : {saved, ends[0], ends[1]})
                if (fd >= 0)
                    close(fd);
            return nullptr;
        }
        close(ends[1]);
        return std::unique_ptr<PipedErrorOutput>(new PipedErrorOutput(saved, ends[0]));
    }

    ~PipedErrorOutput() override { (void)release(); }

    PipedErrorOutput(const PipedErrorOutput &) = delete;
    PipedErrorOutput &operator=(const PipedErrorOutput &) = delete;

    QByteArray release() override
    {
        QByteArray written;
        if (saved_ < 0)
            return written;
        std::fflush(stderr);
        (void)dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
        std::array<char, 4096> chunk {};
        ssize_t got = 0;
        while ((got = read(read_, chunk.data(), chunk.size())) > 0)
            written.append(chunk.data(), got);
        close(read_);
        return written;
    }

private:
    PipedErrorOutput(int saved, int readEnd) : saved_(saved), read_(readEnd) { }

    int saved_;
    int read_;
};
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

// Frees a reply from xcb.
struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// How the server keeps the pixels of a window: as the words of a QImage format in the host's
// byte order, `bitsPerPixel` each, each row padded to `rowPadBits`.
struct ServerPixels {
    QImage::Format format = QImage::Format_Invalid;
    int bitsPerPixel = 0;
    int rowPadBits = 0;
};

// The server's pixels for a window of `depth` and `visual`, where a QImage format holds them as
// they are: 24 bits of colour in 32-bit words (depth 24, and depth 32 with alpha in the top byte,
// which 0xffRRGGBB makes opaque), 5-6-5 and 5-5-5 in 16-bit words. None otherwise.
std::optional<ServerPixels> serverPixels(const xcb_setup_t *setup, std::uint8_t depth, xcb_visualid_t visual)
{
    const auto hostOrder = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST;
    if (setup->image_byte_order != hostOrder)
        return std::nullopt;
    ServerPixels pixels;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats)) {
        if (formats.data->depth == depth) {
            pixels.bitsPerPixel = formats.data->bits_per_pixel;
            pixels.rowPadBits = formats.data->scanline_pad;
        }
    }
    struct Masks {
        std::uint32_t red, green, blue;
        int bitsPerPixel;
        QImage::Format format;
    };
    static constexpr std::array<Masks, 3> kFormats {{{0xff0000, 0xff00, 0xff, 32, QImage::Format_RGB32},
                                                     {0xf800, 0x7e0, 0x1f, 16, QImage::Format_RGB16},
                                                     {0x7c00, 0x3e0, 0x1f, 16, QImage::Format_RGB555}}};
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens)) {
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem; xcb_depth_next(&depths)) {
            if (depths.data->depth != depth)
                continue;
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
                const xcb_visualtype_t *type = visuals.data;
                if (type->visual_id != visual || type->_class != XCB_VISUAL_CLASS_TRUE_COLOR)
                    continue;
                for (const Masks &masks : kFormats) {
                    if (type->red_mask == masks.red && type->green_mask == masks.green &&
                        type->blue_mask == masks.blue && pixels.bitsPerPixel == masks.bitsPerPixel) {
                        pixels.format = masks.format;
                        return pixels;
                    }
                }
                return std::nullopt;
            }
        }
    }
    return std::nullopt;
}

// A compositing manager runs on the default screen: it owns the screen's _NET_WM_CM_Sn selection.
bool compositing(xcb_connection_t *connection)
{
    char *host = nullptr;
    int display = 0;
    int screen = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0)
        screen = 0;
    std::free(host);
    const xcb_atom_t selection = atomNamed(("_NET_WM_CM_S" + std::to_string(screen)).c_str());
    const ReplyPtr<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

// Fresh shared memory, made present as a whole: a paint then writes all of it without a fault a
// page (see prepareFreshPaintMemory). Made on any thread. It is marked to go at once, when the
// last process that attached it detaches or ends, so that nothing is left behind however the
// program ends: Linux lets the server attach it all the same.
struct FreshSegment {
    int id = -1;
    void *address = nullptr;
    std::size_t bytes = 0;
};

FreshSegment freshSegment(std::size_t bytes)
{
    FreshSegment segment;
    segment.id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (segment.id < 0)
        return {};
    segment.address = shmat(segment.id, nullptr, 0);
    shmctl(segment.id, IPC_RMID, nullptr);
    if (reinterpret_cast<std::intptr_t>(segment.address) == -1) // shmat() failed
        return {};
    segment.bytes = bytes;
    (void)madvise(segment.address, bytes, MADV_POPULATE_WRITE); // advice only
    return segment;
}

// The program's part of a segment goes; the segment goes with the last attachment.
void release(FreshSegment &segment)
{
    if (segment.id < 0)
        return;
    shmdt(segment.address);
    segment = {};
}

// How the server shares a segment with the program.
struct SharedMemory {
    xcb_shm_seg_t segment = 0;
    bool sharedPixmaps = false; // the server makes pixmaps of such memory itself
};

// The server attaches `fresh` too; none where it cannot share memory with the program (a
// display on another machine, a server without MIT-SHM).
std::optional<SharedMemory> sharedMemory(xcb_connection_t *connection, const FreshSegment &fresh)
{
    const xcb_query_extension_reply_t *shm = xcb_get_extension_data(connection, &xcb_shm_id);
    if (fresh.id < 0 || !shm || !shm->present)
        return std::nullopt;
    const ReplyPtr<xcb_shm_query_version_reply_t> version(
        xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr));
    if (!version)
        return std::nullopt;
    SharedMemory memory;
    memory.sharedPixmaps = version->shared_pixmaps && version->pixmap_format == XCB_IMAGE_FORMAT_Z_PIXMAP;
    memory.segment = xcb_generate_id(connection);
    const ReplyPtr<xcb_generic_error_t> refused(
        xcb_request_check(connection, xcb_shm_attach_checked(connection, memory.segment, std::uint32_t(fresh.id), 0)));
    if (refused)
        return std::nullopt;
    return memory;
}

// Gives the window a background pixmap holding its still picture, in the window's depth, which
// the server paints into the window as it maps it. The window keeps it until its background is
// set again. The picture is painted into memory the server shares where it can, so that it
// need not cross the connection: `ahead` where it is large enough, made beforehand. Nothing
// changes where the server's pixels are in a layout no QImage format holds.
void setBackground(xcb_connection_t *connection, xcb_window_t window,
                   const std::function<void(QImage &)> &paintStillPicture, FreshSegment ahead)
{
    struct Release {
        FreshSegment &segment;
        ~Release() { release(segment); }
    } releaseAtEnd {ahead};
    const xcb_get_geometry_cookie_t geometryAsked = xcb_get_geometry(connection, window);
    const xcb_get_window_attributes_cookie_t attributesAsked = xcb_get_window_attributes(connection, window);
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection, geometryAsked, nullptr));
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, attributesAsked, nullptr));
    if (!geometry || !attributes || geometry->width == 0 || geometry->height == 0)
        return;
    const std::optional<ServerPixels> layout =
        serverPixels(xcb_get_setup(connection), geometry->depth, attributes->visual);
    if (!layout)
        return;
    const int width = geometry->width, height = geometry->height;
    // Rows as the server pads them; a QImage's are padded to 32 bits, which is what servers ask.
    const int rowBits = width * layout->bitsPerPixel;
    const auto rowBytes = std::size_t((rowBits + layout->rowPadBits - 1) / layout->rowPadBits * layout->rowPadBits / 8);
    const xcb_pixmap_t pixmap = xcb_generate_id(connection);

    // 32-bit pixels are painted where the server reads them; the shared memory is fresh, and
    // the paint writes all of it, so its pages are made present in one go (see
    // prepareFreshPaintMemory).
    std::optional<SharedMemory> memory;
    const std::size_t bytes = rowBytes * std::size_t(height);
    if (layout->format == QImage::Format_RGB32 && rowBytes == std::size_t(width) * 4) {
        if (ahead.bytes < bytes) {
            release(ahead);
            ahead = freshSegment(bytes);
        }
        memory = sharedMemory(connection, ahead);
    }
    if (memory) {
        QImage picture(static_cast<uchar *>(ahead.address), width, height, qsizetype(rowBytes), QImage::Format_RGB32);
        paintStillPicture(picture);
        if (memory->sharedPixmaps) {
            // The pixmap's pixels are the memory itself: the server copies nothing until it
            // paints the window.
            xcb_shm_create_pixmap(connection, pixmap, window, std::uint16_t(width), std::uint16_t(height),
                                  geometry->depth, memory->segment, 0);
        } else {
            xcb_create_pixmap(connection, geometry->depth, pixmap, window, std::uint16_t(width), std::uint16_t(height));
            const xcb_gcontext_t gc = xcb_generate_id(connection);
            xcb_create_gc(connection, gc, pixmap, 0, nullptr);
            xcb_shm_put_image(connection, pixmap, gc, std::uint16_t(width), std::uint16_t(height), 0, 0,
                              std::uint16_t(width), std::uint16_t(height), 0, 0, geometry->depth,
                              XCB_IMAGE_FORMAT_Z_PIXMAP, 0, memory->segment, 0);
            xcb_free_gc(connection, gc);
        }
        // The server has its own attachment, kept while a pixmap made from it lives.
        xcb_shm_detach(connection, memory->segment);
    } else {
        QImage picture(width, height, QImage::Format_RGB32);
        if (picture.isNull())
            return;
        paintStillPicture(picture);
        if (picture.format() != layout->format)
            picture.convertTo(layout->format);
        xcb_create_pixmap(connection, geometry->depth, pixmap, window, std::uint16_t(width), std::uint16_t(height));
        const xcb_gcontext_t gc = xcb_generate_id(connection);
        xcb_create_gc(connection, gc, pixmap, 0, nullptr);
        const bool rowsAsTheyAre = std::size_t(picture.bytesPerLine()) == rowBytes;
        const std::size_t header = sizeof(xcb_put_image_request_t);
        const std::size_t maxRequestBytes = std::size_t(xcb_get_maximum_request_length(connection)) * 4;
        const int rowsPerRequest = std::max<int>(1, int((maxRequestBytes - header) / rowBytes));
        std::vector<std::uint8_t> packed;
        for (int top = 0; top < height; top += rowsPerRequest) {
            const int rows = std::min<int>(rowsPerRequest, height - top);
            const std::uint8_t *data = picture.constScanLine(top);
            if (!rowsAsTheyAre) {
                packed.assign(rowBytes * std::size_t(rows), 0);
                for (int row = 0; row < rows; ++row)
                    std::memcpy(packed.data() + rowBytes * std::size_t(row), picture.constScanLine(top + row),
                                std::min(rowBytes, std::size_t(picture.bytesPerLine())));
                data = packed.data();
            }
            xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, std::uint16_t(width), std::uint16_t(rows),
                          0, std::int16_t(top), 0, geometry->depth, std::uint32_t(rowBytes * std::size_t(rows)), data);
        }
        xcb_free_gc(connection, gc);
    }
    xcb_change_window_attributes(connection, window, XCB_CW_BACK_PIXMAP, &pixmap);
    xcb_free_pixmap(connection, pixmap); // it lives on as the window's background
}

// Qt 6.4's Wayland platform can hang as the application object is destroyed. Its thread that
// reads the compositor's socket waits until the main thread, between two passes of the event
// loop, has announced a read to libwayland on its behalf. Stopped in the moment after such an
// announcement, before it has run on, the thread ends without reading or withdrawing it, and
// libwayland then holds the thread that reads the queue of frame callbacks, whose stop comes
// next, in its read of the socket for good: the program never ends. One round trip from the
// main thread, once the last window is gone and before Qt's Wayland connection is taken down,
// lets every announced read happen, and nothing announces another one after it. Whichever
// compositor it is (mutter, KWin, weston): the program links no Wayland library itself, so
// libwayland-client is taken where Qt's Wayland platform has loaded it.
void settleWaylandReads()
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    void *display = native ? native->nativeResourceForIntegration("wl_display") : nullptr;
    void *library = display ? dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD) : nullptr;
    if (!library)
        return;
    using Roundtrip = int (*)(void *);
    if (const auto roundtrip = reinterpret_cast<Roundtrip>(dlsym(library, "wl_display_roundtrip")))
        (void)roundtrip(display);
    dlclose(library);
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
    // that do not composite (openbox, icewm, fluxbox) ignore the property and show the window
    // as they map it, with what lay beneath: there the server paints the still picture into
    // the window as it maps it, as the window's background, until the first frame is sent.
    // Where a compositing manager runs, nothing would show it: it is not made.
    void hideUntilPainted(QWidget *window, const std::function<void(QImage &)> &paintStillPicture) override
    {
        xcb_connection_t *connection = qtConnection();
        if (!connection || !window->internalWinId())
            return;
        const auto id = xcb_window_t(window->internalWinId());
        const std::uint32_t transparent = 0;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, opacityAtom(), XCB_ATOM_CARDINAL, 32, 1,
                            &transparent);
        FreshSegment ahead = stillPictureMemory_.valid() ? stillPictureMemory_.get() : FreshSegment {};
        if (compositing(connection))
            release(ahead);
        else
            setBackground(connection, id, paintStillPicture, ahead);
    }

    // Fresh memory takes a while to be made present (2 ms for a window of 1015 x 753 pixels in
    // a virtual machine): the still picture's is made while the window is being built.
    void prepareStillPicture(const QSize &atMost) override
    {
        xcb_connection_t *connection = qtConnection();
        if (!connection || stillPictureMemory_.valid() || atMost.isEmpty() || compositing(connection))
            return;
        const auto bytes = std::size_t(atMost.width()) * std::size_t(atMost.height()) * 4;
        stillPictureMemory_ = std::async(std::launch::async, [bytes] { return freshSegment(bytes); });
    }

    // Without a background again, later exposures show nothing old before the window repaints
    // them; the server frees the picture with it.
    void windowPainted(QWidget *window) override
    {
        xcb_connection_t *connection = qtConnection();
        if (!connection || !window->internalWinId())
            return;
        const auto id = xcb_window_t(window->internalWinId());
        const std::uint32_t none = XCB_BACK_PIXMAP_NONE;
        xcb_change_window_attributes(connection, id, XCB_CW_BACK_PIXMAP, &none);
        xcb_delete_property(connection, id, opacityAtom());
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

    // Without an address libdbus takes the user's bus in the runtime folder where there is
    // one (systemd's, dbus-user-session), and otherwise launches a bus for the X display.
    // Qt's accessibility asks for the session bus in any case, so the address is made one that
    // reaches nothing at once: without a session bus there is no assistive technology to reach.
    // Qt looks into its runtime folder as it starts (for a Flatpak's flatpak-info), and where
    // XDG_RUNTIME_DIR is unset makes one in the temporary folder, as runtime-USER.
    void prepareCleanEnd() override
    {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
            struct stat bus { };
            if (runtime.isEmpty() || stat((runtime + "/bus").constData(), &bus) != 0 || !S_ISSOCK(bus.st_mode) ||
                bus.st_uid != getuid())
                qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
        }
        if (runtime.isEmpty()) {
            const passwd *user = getpwuid(geteuid());
            struct stat folder { };
            const QByteArray path = QFile::encodeName(QDir::tempPath()) + "/runtime-" + (user ? user->pw_name : "");
            if (user && lstat(path.constData(), &folder) != 0 && errno == ENOENT)
                qtRuntimeFolder_ = path;
        }
    }

    // Only an empty folder goes: should another program have come to use it meanwhile, it stays.
    void cleanEnd() override
    {
        if (!qtRuntimeFolder_.isEmpty())
            (void)rmdir(qtRuntimeFolder_.constData());
    }

    // A signal that was ignored when the program started (nohup, a background job of a shell
    // without job control) stays ignored.
    void holdEndSignals() override
    {
        if (endSignalPipe[0] >= 0 || pipe2(endSignalPipe.data(), O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        struct sigaction keep { };
        keep.sa_handler = keepEndSignal;
        sigemptyset(&keep.sa_mask);
        keep.sa_flags = SA_RESTART;
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            struct sigaction before { };
            if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
                (void)sigaction(signal, &keep, nullptr);
        }
    }

    // Run from QApplication's destructor, after every widget and before the platform goes.
    void prepareConnectionEnd() override
    {
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            qAddPostRoutine(settleWaylandReads);
    }

    void endOnSignals(QObject *context, std::function<void()> end) override
    {
        if (endSignalPipe[0] < 0)
            return;
        auto *notifier = new QSocketNotifier(endSignalPipe[0], QSocketNotifier::Read, context);
        QObject::connect(notifier, &QSocketNotifier::activated, context, [end = std::move(end)] {
            std::array<char, 16> pending {};
            while (read(endSignalPipe[0], pending.data(), pending.size()) > 0) { }
            end();
        });
    }

    std::unique_ptr<HeldErrorOutput> holdErrorOutput() override { return PipedErrorOutput::create(); }

    // Qt draws into 32-bit images and hands them to the X server in the depth of the screen's
    // default visual, which it uses for its windows; with colour maps (PseudoColor, as
    // `Xvfb -screen 0 WxHx8` gives) or fewer bits it paints nothing and warns at every paint.
    QByteArray cannotDraw() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return {};
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
        if (!connection || xcb_connection_has_error(connection))
            return {};
        char *host = nullptr;
        int display = 0;
        int screenNumber = 0;
        if (xcb_parse_display(nullptr, &host, &display, &screenNumber) == 0)
            screenNumber = 0;
        std::free(host);
        auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int skip = 0; skip < screenNumber && screens.rem > 1; ++skip)
            xcb_screen_next(&screens);
        const xcb_screen_t *screen = screens.data;
        for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths)) {
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
                if (visuals.data->visual_id != screen->root_visual)
                    continue;
                const std::uint8_t kind = visuals.data->_class;
                const std::uint8_t depth = depths.data->depth;
                if ((kind == XCB_VISUAL_CLASS_TRUE_COLOR || kind == XCB_VISUAL_CLASS_DIRECT_COLOR) && depth >= 15)
                    return {};
                static constexpr std::array<const char *, 6> kKinds {"StaticGray",  "GrayScale", "StaticColor",
                                                                     "PseudoColor", "TrueColor", "DirectColor"};
                const char *name = kind < kKinds.size() ? kKinds[kind] : "unknown";
                return "the X server at DISPLAY=" + qgetenv("DISPLAY") + " offers " + QByteArray::number(depth) +
                       "-bit " + name +
                       " (its default visual), and the window needs true colour of 15 bits or more: start the "
                       "server with a depth of 16 or 24 (Xvfb -screen 0 1280x1024x24)";
            }
        }
        return {};
    }

    // Qt reads X's events through libxcb and reports a broken connection itself; where Xlib,
    // which Qt's platform also opens, meets the break first, its handler would print its own
    // lines and end the program.
    void onConnectionLost(void (*lost)()) override
    {
        void *xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        if (!xlib)
            return;
        using Handler = int (*)(void *);
        using SetHandler = Handler (*)(Handler);
        const auto setHandler = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler"));
        if (!setHandler)
            return;
        connectionLost = lost;
        (void)setHandler(endOnLostXlibConnection);
    }

private:
    QByteArray qtRuntimeFolder_;
    std::future<FreshSegment> stillPictureMemory_;

public:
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
