// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
// What the X server shows of the window from its map until its first paint. A window manager
// that does not composite shows the window as it maps it, and the first paint waits for the
// activation that follows: meanwhile the server paints the window's pictures into it, its
// background, as the first paint paints them. Once the first frame is on the window the
// background goes, so that a later exposure shows nothing old before the window repaints.
#include "TImage.h"
#include "test_support.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// A window's pixels as the server holds them, whatever its depth: `bytes` bytes a pixel.
struct ServerPixels {
    int width = 0;
    int height = 0;
    int depth = 0;
    int bytes = 0;
    int bytesPerLine = 0;
    std::vector<std::uint8_t> data;

    bool sameAt(const ServerPixels &other, int x, int y) const
    {
        const auto at = std::size_t(y) * std::size_t(bytesPerLine) + std::size_t(x) * std::size_t(bytes);
        return std::memcmp(data.data() + at, other.data.data() + at, std::size_t(bytes)) == 0;
    }
};

ServerPixels serverPixels(xcb_window_t window)
{
    xcb_connection_t *c = connection();
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr),
                                                      &std::free);
    if (!geometry)
        return {};
    ServerPixels pixels {geometry->width, geometry->height, geometry->depth, 0, 0, {}};
    const ReplyPtr<xcb_get_image_reply_t> image(
        xcb_get_image_reply(
            c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width, geometry->height, ~0u),
            nullptr),
        &std::free);
    if (!image || geometry->height == 0)
        return {};
    const auto length = std::size_t(xcb_get_image_data_length(image.get()));
    pixels.bytesPerLine = int(length / geometry->height);
    for (auto formats = xcb_setup_pixmap_formats_iterator(xcb_get_setup(c)); formats.rem; xcb_format_next(&formats)) {
        if (formats.data->depth == geometry->depth)
            pixels.bytes = formats.data->bits_per_pixel / 8;
    }
    const std::uint8_t *bits = xcb_get_image_data(image.get());
    pixels.data.assign(bits, bits + length);
    return pixels;
}

// Reads the form's pixels on the server as the window system first asks for them to be painted,
// after the map: no paint of the form has been made then, as paints run on this thread later.
struct AtFirstExpose : QObject {
    explicit AtFirstExpose(QWidget &form) : form(form) { qApp->installEventFilter(this); }
    ~AtFirstExpose() override { qApp->removeEventFilter(this); }
    AtFirstExpose(const AtFirstExpose &) = delete;
    AtFirstExpose &operator=(const AtFirstExpose &) = delete;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && !seen && watched == form.windowHandle() &&
            form.windowHandle()->isExposed())
            seen = serverPixels(xcb_window_t(form.winId()));
        return false;
    }
    QWidget &form;
    std::optional<ServerPixels> seen;
};

// The window's pixels that its first paint may change from the still picture: what does not
// show before it (lamps, captions, the slider and the mode group), and the edges of the
// pictures, which a scale that is not a whole number can round a pixel either way. In the
// window's own pixels.
QRegion changedByFirstPaint(const TForm1 &form)
{
    const qreal ratio = form.devicePixelRatioF();
    QRegion changed;
    const auto add = [&](const QRect &box) {
        const QRect scaled(QPoint(int(box.left() * ratio), int(box.top() * ratio)),
                           QPoint(int((box.right() + 1) * ratio), int((box.bottom() + 1) * ratio)));
        changed += scaled.adjusted(-2, -2, 2, 2);
    };
    for (const TGraphicControl *control : form.controls()) {
        if (control != static_cast<const TGraphicControl *>(form.Image1))
            add(control->BoundsRect());
    }
    for (const QWidget *child : form.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        add(child->geometry());
    return changed;
}

struct StillPictureCase {
    const char *name;
    bool translucent; // a window of depth 32, with an alpha channel
};

void PrintTo(const StillPictureCase &c, std::ostream *out)
{
    *out << c.name;
}

class StillPicture : public ProgramStateTest, public ::testing::WithParamInterface<StillPictureCase> { };

TEST_P(StillPicture, ShowsThePicturesFromTheMapUntilTheFirstPaintAndThenNothingOld)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    TForm1 form;
    if (GetParam().translucent)
        form.setAttribute(Qt::WA_TranslucentBackground);
    AtFirstExpose first(form);
    form.show();
    // Without a window manager nothing activates the window: the first paint comes once its
    // wait for the activation has run out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.firstPaintDone(); }, 10000));
    QCoreApplication::processEvents(); // the window is told that its first frame is on it
    ASSERT_TRUE(first.seen.has_value());
    const auto window = xcb_window_t(form.winId());
    const ServerPixels painted = serverPixels(window);
    ASSERT_GT(painted.bytes, 0);
    ASSERT_EQ(first.seen->data.size(), painted.data.size());
    if (GetParam().translucent)
        EXPECT_EQ(painted.depth, 32);
    else
        EXPECT_NE(painted.depth, 32);

    // Before the first paint: the photograph and the picture buttons as the first paint
    // shows them, wherever the first paint does not add what comes with activation.
    const QRegion changed = changedByFirstPaint(form);
    int compared = 0, differing = 0;
    for (int y = 0; y < painted.height; ++y) {
        for (int x = 0; x < painted.width; ++x) {
            if (changed.contains(QPoint(x, y)))
                continue;
            ++compared;
            differing += first.seen->sameAt(painted, x, y) ? 0 : 1;
        }
    }
    EXPECT_GT(compared, painted.width * painted.height / 2);
    EXPECT_EQ(differing, 0) << "of " << compared << " pixels at depth " << painted.depth << ", ratio "
                            << form.devicePixelRatioF();

    // After it: an exposure the window has not repainted yet shows what the window last showed,
    // not the still picture (clearing the window paints its background, where it has one).
    xcb_clear_area(connection(), 0, window, 0, 0, 0, 0);
    const ServerPixels cleared = serverPixels(window);
    EXPECT_TRUE(cleared.data == painted.data);
}

INSTANTIATE_TEST_SUITE_P(Windows, StillPicture,
                         ::testing::Values(StillPictureCase {"Opaque", false}, StillPictureCase {"Translucent", true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
