// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Platform.h"

#include <QRegion>

#include <cstdint>
#include <memory>
#include <vector>

class QImage;
class QWidget;
struct xcb_connection_t;

// Sends parts of a window's backing store to its X11 window as images inside the requests.
//
// Qt sends a window's pixels through shared memory, and before it paints over pixels it sent
// that way it waits for the X server to have read them: one round trip per repaint. A window
// that repaints small parts fifty times a second spends more on that wait than on the pixels
// themselves; sending those parts inline costs no wait, as the request carries its own copy.
class X11WindowWriter final : public WindowWriter {
public:
    /// A writer for the widget's window, or null where that is not an X11 window whose pixels
    /// are the 32-bit 0x..RRGGBB words of Qt's backing store (another platform, another depth
    /// or byte order).
    static std::unique_ptr<X11WindowWriter> create(QWidget *window);
    ~X11WindowWriter() override;

    X11WindowWriter(const X11WindowWriter &) = delete;
    X11WindowWriter &operator=(const X11WindowWriter &) = delete;

    quintptr window() const override { return window_; }
    void put(const QImage &image, const QRegion &region) override;

private:
    X11WindowWriter(xcb_connection_t *connection, std::uint32_t window, std::size_t maxRequestBytes);

    xcb_connection_t *connection_;
    std::uint32_t window_;
    std::uint32_t gc_ = 0;
    std::size_t maxRequestBytes_;
    std::vector<std::uint8_t> rows_; // the rows of one request, packed
};
