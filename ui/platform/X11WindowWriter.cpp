// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "X11WindowWriter.h"

#include <QGuiApplication>
#include <QImage>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Decides once whether a window's server pixels have the same layout as the backing store, and if
// so copies rectangles of it to the window without converting them. `create()` makes every check
// and is the only way to a writer, so `put()` tests nothing about format and relies on 32-bit
// image words. Both use Qt's own xcb connection, which the writer borrows and never closes.
constexpr std::uint8_t kDepth = 24;

// Frees a reply from xcb.
struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// True where the server keeps 24-bit pixels in 32-bit words in the host's byte order, and
// `visual` shows them as 0xRRGGBB: then the backing store's words are the server's pixels.
bool pixelsMatch(const xcb_setup_t *setup, xcb_visualid_t visual)
{
    // `put()` copies pixel words byte for byte, so a server with the other byte order would show
    // the wrong colours.
    const auto hostOrder = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST;
    if (setup->image_byte_order != hostOrder)
        return false;
    bool formatMatches = false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats)) {
        // With 32 bits a pixel and rows padded to 32 bits, a row is exactly width * 4 bytes: 3
        // pixels take 12, with no padding to add.
        if (formats.data->depth == kDepth)
            formatMatches = formats.data->bits_per_pixel == 32 && formats.data->scanline_pad == 32;
    }
    if (!formatMatches)
        return false;
    // Only the visual's id is known, so every screen is searched; an id not found at depth 24
    // counts as no match.
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens)) {
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem; xcb_depth_next(&depths)) {
            if (depths.data->depth != kDepth)
                continue;
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
                const xcb_visualtype_t *type = visuals.data;
                if (type->visual_id == visual)
                    return type->_class == XCB_VISUAL_CLASS_TRUE_COLOR && type->red_mask == 0xff0000 &&
                           type->green_mask == 0xff00 && type->blue_mask == 0xff;
            }
        }
    }
    return false;
}

} // namespace

std::unique_ptr<X11WindowWriter> X11WindowWriter::create(QWidget *window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window || !window->isWindow())
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection || xcb_connection_has_error(connection))
        return nullptr;
    const auto id = static_cast<xcb_window_t>(window->winId());
    // The visual comes from the attributes and the depth from the geometry, so both replies are
    // needed. A request that fails gives a null reply, and then no writer is made.
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr));
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    if (!attributes || !geometry || geometry->depth != kDepth ||
        !pixelsMatch(xcb_get_setup(connection), attributes->visual))
        return nullptr;
    // xcb gives the limit in 4-byte units: 65535 means 262140 bytes.
    const std::size_t maxRequestBytes = std::size_t(xcb_get_maximum_request_length(connection)) * 4;
    return std::unique_ptr<X11WindowWriter>(new X11WindowWriter(connection, id, maxRequestBytes));
}

X11WindowWriter::X11WindowWriter(xcb_connection_t *connection, std::uint32_t window, std::size_t maxRequestBytes)
    : connection_(connection), window_(window), maxRequestBytes_(maxRequestBytes)
{
    gc_ = xcb_generate_id(connection_);
    const std::uint32_t noExposures = 0;
    xcb_create_gc(connection_, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
}

X11WindowWriter::~X11WindowWriter()
{
    // The connection is Qt's and goes with the application object; a window outliving it has
    // nothing left to free.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // The graphics context is freed only on the connection that made it.
    if (x11 && x11->connection() == connection_)
        xcb_free_gc(connection_, gc_);
}

void X11WindowWriter::put(const QImage &image, const QRegion &region)
{
    const std::size_t header = sizeof(xcb_put_image_request_t);
    // Clipping keeps the row copies below within the image's memory.
    const QRegion inside = region.intersected(image.rect());
    for (const QRect &rect : inside) {
        const auto rowBytes = std::size_t(rect.width()) * 4;
        // A tall rectangle is cut into bands that fit one request. With a limit of 262140 bytes, a
        // 24-byte header and 100 pixels (400 bytes) a row, 655 rows fit, so 1000 rows go as 655
        // and 345. The minimum of 1 keeps the loop advancing.
        const int rowsPerRequest = std::max<int>(1, int((maxRequestBytes_ - header) / rowBytes));
        for (int top = rect.top(); top <= rect.bottom(); top += rowsPerRequest) {
            const int rows = std::min(rowsPerRequest, rect.bottom() + 1 - top);
            // The size must be exact, as it is also the data length sent.
            rows_.resize(rowBytes * std::size_t(rows));
            // Rows of the image lie a full scan line apart, but the request needs them end to end.
            for (int row = 0; row < rows; ++row)
                std::memcpy(rows_.data() + rowBytes * std::size_t(row),
                            image.constScanLine(top + row) + std::ptrdiff_t(rect.left()) * 4, rowBytes);
            // xcb has copied or written the data by the time this returns, so the next band can
            // reuse `rows_`.
            xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, std::uint16_t(rect.width()),
                          std::uint16_t(rows), std::int16_t(rect.left()), std::int16_t(top), 0, kDepth,
                          std::uint32_t(rows_.size()), rows_.data());
        }
    }
    // Requests may still sit in xcb's buffer; one flush sends whatever remains of all the bands.
    xcb_flush(connection_);
}
