// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// Finds the program's lamps on an X screen by what they look like, wherever the window is (a
// Wayland compositor on the X server places it itself), and prints their colours.
//
//   lamp_probe [--timeout-ms N] [--interval-ms N] [--differs-from LAMPS] [--moved-from X,Y]
//              [--coloured] [--first] [--unpainted] [--photo] [--count-ms N]
//
// Reads the root window every few milliseconds until it shows the 100 lamps (every lamp
// centre pure red, pure green or white at the places of the layout table, relative to one
// origin, with the circles' black outlines) and, with --differs-from, until their colours
// differ from LAMPS, with --moved-from, until the window's origin is elsewhere, and with
// --coloured, until no lamp is white. A frame counts once two looks in a row agree on it;
// with --first the first look that shows the lamps counts. Then prints
//   at_ms=<CLOCK_REALTIME ms> origin=<x>,<y> lamps=<100 letters: G green, R red, W white>
// and exits 0; exits 1 when the time runs out. With --photo it waits instead for the window's
// photograph (a grid of points away from the lamps and the panel reading the decoded picture's
// exact pixels), which any window showing it has, the plain reference window included.
// With --unpainted (start the probe before the program) it also counts the frames before the
// lamps showed in which the window's title bar was on the screen already, its client area
// still unpainted: the screen changed, since the first look, along a row just above where the
// client area then shows the lamps, and not along a row just inside it, or that row is black.
// A compositing window manager that shows a window before its first paint shows such a frame;
// `unpainted=<frames>` is added to the line printed. "lamp_probe: first look taken" on stderr
// says when the program may start.
// With --count-ms, once the lamps are found it counts for N ms how often they change: it reads
// the lamps' part of the window again and again, takes a reading that stays the same for a few
// milliseconds as a frame, and prints
//   frames=<changes> ms=<N> frames_per_s=<rate> looks=<readings>
// A frame shown for less than that goes uncounted, so the rate is never more than the window
// really drew.
#include "LampLayout.h"
#include "PanelLayout.h"
#include "photo_points.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using lumaspruce::kLamps;

struct Point {
    int x;
    int y;
};

// The centre of a lamp's circle and the top pixel of its outline, in client coordinates.
Point centreOf(const lumaspruce::LampBox &box)
{
    const int side = std::min(box.width, box.height);
    return {box.left + (box.width - side) / 2 + side / 2, box.top + (box.height - side) / 2 + side / 2};
}

Point outlineTopOf(const lumaspruce::LampBox &box)
{
    const int side = std::min(box.width, box.height);
    return {centreOf(box).x, box.top + (box.height - side) / 2};
}

double realtimeMs()
{
    timespec t {};
    clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

class ScreenImage {
public:
    explicit ScreenImage(XImage *image) : image_(image) { }
    int width() const { return image_->width; }
    int height() const { return image_->height; }
    unsigned long at(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= image_->width || y >= image_->height)
            return 0x1000000; // off the screen: no colour
        if (image_->bits_per_pixel == 32) {
            const auto *row =
                reinterpret_cast<const std::uint32_t *>(image_->data + std::ptrdiff_t(y) * image_->bytes_per_line);
            return row[x] & 0xffffff;
        }
        return XGetPixel(image_, x, y) & 0xffffff;
    }

private:
    XImage *image_;
};

char letterOf(unsigned long rgb)
{
    switch (rgb) {
    case 0x00ff00: return 'G';
    case 0xff0000: return 'R';
    case 0xffffff: return 'W';
    default: return 0;
    }
}

// The lamps' letters if the window's client area starts at `origin`.
std::optional<std::string> lampsAt(const ScreenImage &screen, Point origin)
{
    std::string lamps;
    int outlines = 0;
    for (const auto &box : kLamps) {
        const Point c = centreOf(box);
        const char letter = letterOf(screen.at(origin.x + c.x, origin.y + c.y));
        if (!letter)
            return std::nullopt;
        lamps += letter;
        const Point top = outlineTopOf(box);
        outlines += screen.at(origin.x + top.x, origin.y + top.y) == 0;
    }
    // Later lamps cover some earlier outlines; a white area that only happens to hold the
    // centres has none.
    if (outlines < 80)
        return std::nullopt;
    return lamps;
}

struct Found {
    Point origin;
    std::string lamps;
};

std::optional<Found> findLamps(const ScreenImage &screen, std::optional<Point> hint)
{
    if (hint) {
        if (auto lamps = lampsAt(screen, *hint))
            return Found {*hint, *lamps};
    }
    const Point first = centreOf(kLamps[0]);
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            if (!letterOf(screen.at(x, y)))
                continue;
            const Point origin {x - first.x, y - first.y};
            if (auto lamps = lampsAt(screen, origin))
                return Found {origin, *lamps};
        }
    }
    return std::nullopt;
}

using Sample = lumaspruce::PhotoPoint;

bool photoAt(const ScreenImage &screen, Point origin, const std::vector<Sample> &samples)
{
    for (const Sample &sample : samples) {
        if (screen.at(origin.x + sample.x, origin.y + sample.y) != sample.rgb)
            return false;
    }
    return true;
}

std::optional<Point> findPhoto(const ScreenImage &screen, const std::vector<Sample> &samples)
{
    const Sample &first = samples.front();
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            const Point origin {x - first.x, y - first.y};
            if (screen.at(x, y) == first.rgb && photoAt(screen, origin, samples))
                return origin;
        }
    }
    return std::nullopt;
}

// The screen's top band, where the window's title bar lies once it is placed at the work
// area's corner: every kBandStep-th pixel of its first kBandRows rows.
constexpr int kBandStep = 4;
constexpr int kBandRows = 160;
constexpr int kAboveClient = 4; // a row of the title bar, above the client area
constexpr int kIntoClient = 12; // a row of the client area, above the controls

struct Band {
    int columns = 0;
    std::vector<unsigned long> pixels;
    bool operator==(const Band &) const = default;
};

Band topBand(const ScreenImage &screen)
{
    Band band;
    band.columns = (screen.width() + kBandStep - 1) / kBandStep;
    for (int y = 0; y < std::min(kBandRows, screen.height()); ++y) {
        for (int x = 0; x < screen.width(); x += kBandStep)
            band.pixels.push_back(screen.at(x, y));
    }
    return band;
}

// The band's row `dy` below the top of the client area of a window whose client area starts
// at `origin`, across the client area.
std::vector<unsigned long> bandRow(const Band &band, Point origin, int dy)
{
    std::vector<unsigned long> row;
    const int y = origin.y + dy;
    const int rows = int(band.pixels.size()) / std::max(band.columns, 1);
    if (y < 0 || y >= rows)
        return row;
    for (int x = origin.x + 40; x < origin.x + lumaspruce::kClientWidth - 40; x += kBandStep) {
        if (x >= 0 && x / kBandStep < band.columns)
            row.push_back(band.pixels[std::size_t(y) * std::size_t(band.columns) + std::size_t(x / kBandStep)]);
    }
    return row;
}

[[noreturn]] void usage()
{
    std::fputs("usage: lamp_probe [--timeout-ms N] [--interval-ms N] [--differs-from LAMPS] [--moved-from X,Y] "
               "[--coloured] [--first] [--unpainted] [--photo] [--count-ms N]\n",
               stderr);
    std::exit(2);
}

struct Options {
    int timeoutMs = 10000;
    int intervalMs = 3;
    std::string differsFrom;
    std::optional<Point> movedFrom;
    bool coloured = false;
    bool photo = false;
    bool first = false;
    bool unpainted = false;
    int countMs = 0;
};

Options parse(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--coloured" || option == "--photo" || option == "--first" || option == "--unpainted") {
            (option == "--photo"       ? options.photo
             : option == "--first"     ? options.first
             : option == "--unpainted" ? options.unpainted
                                       : options.coloured) = true;
            continue;
        }
        if (i + 1 >= argc)
            usage();
        const char *value = argv[++i];
        Point p {};
        if (option == "--timeout-ms")
            options.timeoutMs = std::atoi(value);
        else if (option == "--interval-ms")
            options.intervalMs = std::atoi(value);
        else if (option == "--count-ms")
            options.countMs = std::atoi(value);
        else if (option == "--differs-from")
            options.differsFrom = value;
        else if (option == "--moved-from" && std::sscanf(value, "%d,%d", &p.x, &p.y) == 2)
            options.movedFrom = p;
        else
            usage();
    }
    return options;
}

bool wanted(const Found &found, const Options &options)
{
    const bool moved =
        !options.movedFrom || found.origin.x != options.movedFrom->x || found.origin.y != options.movedFrom->y;
    const bool lit = !options.coloured || found.lamps.find('W') == std::string::npos;
    return found.lamps != options.differsFrom && moved && lit;
}

// The box of the screen that holds the first `count` lamps of a window whose client area is at
// `origin`.
struct Box {
    int left;
    int top;
    int width;
    int height;
};

Box lampsBox(Point origin, std::size_t count)
{
    int left = kLamps[0].left, top = kLamps[0].top, right = left, bottom = top;
    for (std::size_t i = 0; i < count; ++i) {
        const auto &box = kLamps[i];
        left = std::min(left, box.left);
        top = std::min(top, box.top);
        right = std::max(right, box.left + box.width);
        bottom = std::max(bottom, box.top + box.height);
    }
    return {origin.x + left, origin.y + top, right - left, bottom - top};
}

// Counts the frames the lamps show for `ms` milliseconds (see --count-ms).
int countFrames(Display *display, Point origin, int ms, int intervalMs)
{
    const Window root = DefaultRootWindow(display);
    // The first lamps along the garland lie close together: a small box to read, so that a look
    // is quick however the probe is built. A new random network leaves all of them as they
    // were once in 65,536 times.
    constexpr std::size_t kCounted = 16;
    const Box box = lampsBox(origin, kCounted);
    // A window may put a frame on the screen in several requests; a reading it shows unchanged
    // for a few milliseconds is a whole frame, not one caught halfway.
    constexpr double kSettleMs = 4;
    std::string settled, candidate;
    double candidateSince = 0;
    int frames = 0, looks = 0;
    const double start = realtimeMs();
    while (realtimeMs() - start < ms) {
        const double at = realtimeMs();
        XImage *image =
            XGetImage(display, root, box.left, box.top, unsigned(box.width), unsigned(box.height), AllPlanes, ZPixmap);
        if (!image) {
            std::fputs("lamp_probe: the lamps' part of the screen cannot be read\n", stderr);
            return 1;
        }
        const ScreenImage screen(image);
        std::string now;
        for (std::size_t i = 0; i < kCounted; ++i) {
            const Point c = centreOf(kLamps[i]);
            const char letter = letterOf(screen.at(origin.x + c.x - box.left, origin.y + c.y - box.top));
            if (!letter) {
                now.clear();
                break;
            }
            now += letter;
        }
        XDestroyImage(image);
        ++looks;
        if (now != candidate) {
            candidate = now;
            candidateSince = at;
        } else if (!now.empty() && now != settled && at - candidateSince >= kSettleMs) {
            frames += settled.empty() ? 0 : 1;
            settled = now;
        }
        // A pause between looks leaves the processor to the window being watched.
        usleep(useconds_t(intervalMs) * 1000);
    }
    const double elapsed = realtimeMs() - start;
    std::printf("frames=%d ms=%.0f frames_per_s=%.1f looks=%d\n", frames, elapsed, frames * 1000.0 / elapsed, looks);
    return 0;
}

int watch(Display *display, const Options &options)
{
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes {};
    XGetWindowAttributes(display, root, &attributes);

    const std::vector<Sample> samples = options.photo ? lumaspruce::photoPoints() : std::vector<Sample> {};
    const double deadline = realtimeMs() + options.timeoutMs;
    std::optional<Found> previous;
    std::string last = "no lamps seen";
    // With --unpainted, the top band of each look before the lamps showed, once for each change,
    // kept until it is known where the window is.
    std::vector<Band> before;
    const auto countUnpainted = [&](Point origin) {
        int frames = 0;
        if (before.empty())
            return frames;
        // Most of a row changed since the first look; in the client area black is no change.
        const auto changed = [&](const Band &band, int dy, bool blackUnchanged) {
            const std::vector<unsigned long> atStart = bandRow(before.front(), origin, dy);
            const std::vector<unsigned long> row = bandRow(band, origin, dy);
            std::size_t count = 0;
            for (std::size_t k = 0; k < row.size() && k < atStart.size(); ++k)
                count += row[k] != atStart[k] && !(blackUnchanged && row[k] == 0);
            return !row.empty() && count * 2 > row.size();
        };
        for (std::size_t i = 1; i < before.size(); ++i)
            frames += changed(before[i], -kAboveClient, false) && !changed(before[i], kIntoClient, true);
        return frames;
    };
    for (;;) {
        const double at = realtimeMs();
        XImage *image =
            XGetImage(display, root, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
        if (image && options.photo) {
            const auto origin = findPhoto(ScreenImage(image), samples);
            XDestroyImage(image);
            if (origin) {
                std::printf("at_ms=%.0f origin=%d,%d\n", at, origin->x, origin->y);
                return 0;
            }
        } else if (image) {
            const auto found = findLamps(ScreenImage(image), previous ? std::optional(previous->origin) : std::nullopt);
            if (options.unpainted && !found) {
                Band band = topBand(ScreenImage(image));
                if (before.empty()) {
                    std::fputs("lamp_probe: first look taken\n", stderr);
                    std::fflush(stderr);
                }
                if (before.empty() || !(band == before.back()))
                    before.push_back(std::move(band));
            }
            XDestroyImage(image);
            // The program paints all its lamps at once; white lamps beside lit ones mean the
            // capture caught the compositor halfway through copying a frame to the screen.
            const bool torn = found && found->lamps.find('W') != std::string::npos &&
                              found->lamps.find_first_of("RG") != std::string::npos;
            if (found && !torn) {
                last = "lamps=" + found->lamps;
                // Unless the very first frame is asked for, a frame counts once two looks agree;
                // counting frames needs only where the lamps are.
                const bool settled = options.first || options.countMs > 0 ||
                                     (previous && previous->lamps == found->lamps &&
                                      previous->origin.x == found->origin.x && previous->origin.y == found->origin.y);
                if (settled && wanted(*found, options) && options.countMs > 0)
                    return countFrames(display, found->origin, options.countMs, options.intervalMs);
                if (settled && wanted(*found, options)) {
                    std::printf("at_ms=%.0f origin=%d,%d lamps=%s", at, found->origin.x, found->origin.y,
                                found->lamps.c_str());
                    if (options.unpainted)
                        std::printf(" unpainted=%d", countUnpainted(found->origin));
                    std::printf("\n");
                    return 0;
                }
                previous = found;
            }
        }
        if (realtimeMs() > deadline) {
            std::fprintf(stderr, "lamp_probe: gave up after %d ms (%s)\n", options.timeoutMs, last.c_str());
            return 1;
        }
        usleep(useconds_t(options.intervalMs) * 1000);
    }
}
} // namespace

int main(int argc, char **argv)
{
    const Options options = parse(argc, argv);
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("lamp_probe: cannot open the X display\n", stderr);
        return 2;
    }
    const int status = watch(display, options);
    XCloseDisplay(display);
    return status;
}
