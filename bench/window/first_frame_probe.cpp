// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
// Starts a program and times its first frame: from just before the program is started until
// its window shows, read back from the X server, either coloured lamps (every lamp centre pure
// red or pure green; the default) or the background photograph (sample points away from the
// lamps and the command panel read exactly the decoded photograph's pixels, shifted 8 px to
// the left as the window shows it). Then it asks the window to close and waits for the
// program to end.
//
// The probe should cost the X server as little as it can while the program starts: it reads
// the window's pixels (about a megabyte) only when the server reports that the window's
// contents changed (the DAMAGE extension), and looks for the window when the root window's
// children or properties change, and every 2 ms until it is found. With --poll, or where the
// server lacks DAMAGE, it reads the pixels every half millisecond instead, as it used to:
// that keeps the X server busy while the program is starting.
//
//   first_frame_probe [--wait lamps|photo] [--name TITLE] [--hold-ms N] [--timeout-ms N] [--poll]
//                     -- command [args...]
//
// Prints "first_frame_ms=<ms>" on success. The program finds the launch time (CLOCK_MONOTONIC, in
// ms) in FIRST_FRAME_PROBE_LAUNCH_MS.
#include "LampLayout.h"
#include "photo_points.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double nowMs()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

bool xError = false;
char lastMiss[160] = "the window was never found"; // why the last look found no painted frame
int ignoreError(Display *, XErrorEvent *)
{
    xError = true;
    return 0;
}

std::string windowName(Display *display, Window window)
{
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    std::string name;
    if (XGetWindowProperty(display, window, netWmName, 0, 256, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        name.assign(reinterpret_cast<char *>(data), count);
        XFree(data);
        return name;
    }
    char *plain = nullptr;
    if (XFetchName(display, window, &plain) && plain) {
        name = plain;
        XFree(plain);
    }
    return name;
}

Window findWindow(Display *display, Window parent, const std::string &title)
{
    Window root = 0, ignored = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &ignored, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        // Qt gives its hidden helper windows the application's name too; only the shown
        // window counts.
        XWindowAttributes attributes {};
        xError = false;
        const bool viewable =
            XGetWindowAttributes(display, children[i], &attributes) && !xError && attributes.map_state == IsViewable;
        if (viewable && windowName(display, children[i]) == title)
            found = children[i];
        else
            found = findWindow(display, children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}

// A point of the client area and the colours that count as painted there.
struct Sample {
    int x;
    int y;
    std::vector<unsigned long> accepted; // 0xRRGGBB
};

std::vector<Sample> lampCentres()
{
    std::vector<Sample> samples;
    for (const auto &lamp : lumaspruce::kLamps)
        samples.push_back({lamp.left + lamp.width / 2, lamp.top + lamp.height / 2, {0xff0000, 0x00ff00}});
    return samples;
}

std::vector<Sample> photoPoints()
{
    std::vector<Sample> samples;
    for (const lumaspruce::PhotoPoint &point : lumaspruce::photoPoints())
        samples.push_back({point.x, point.y, {point.rgb}});
    return samples;
}

// True when every sample point of the window reads one of its accepted colours.
bool framePainted(Display *display, Window window, const std::vector<Sample> &samples)
{
    // Only the rectangle around the sample points is read, to keep each look short.
    int left = 1 << 30, top = 1 << 30, right = 0, bottom = 0;
    for (const Sample &sample : samples) {
        left = std::min(left, sample.x);
        top = std::min(top, sample.y);
        right = std::max(right, sample.x + 1);
        bottom = std::max(bottom, sample.y + 1);
    }
    xError = false;
    XImage *image = XGetImage(display, window, left, top, right - left, bottom - top, AllPlanes, ZPixmap);
    XSync(display, False);
    if (!image || xError) {
        std::snprintf(lastMiss, sizeof lastMiss, "window 0x%lx could not be read", window);
        if (image)
            XDestroyImage(image);
        return false;
    }
    bool painted = true;
    for (const Sample &sample : samples) {
        const unsigned long pixel = XGetPixel(image, sample.x - left, sample.y - top) & 0xffffff;
        if (std::find(sample.accepted.begin(), sample.accepted.end(), pixel) == sample.accepted.end()) {
            std::snprintf(lastMiss, sizeof lastMiss, "client (%d,%d) of window 0x%lx reads #%06lx", sample.x, sample.y,
                          window, pixel);
            painted = false;
            break;
        }
    }
    XDestroyImage(image);
    return painted;
}

void askToClose(Display *display, Window window)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

int usage()
{
    std::fprintf(stderr,
                 "usage: first_frame_probe [--wait lamps|photo] [--name TITLE] [--hold-ms N] [--timeout-ms N] [--poll] "
                 "-- command [args...]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    std::string title = "Lumaspruce";
    int holdMs = 500;
    int timeoutMs = 20000;
    bool waitForPhoto = false;
    bool pollOnly = false;
    int arg = 1;
    for (; arg < argc; ++arg) {
        const std::string option = argv[arg];
        if (option == "--") {
            ++arg;
            break;
        }
        if (option == "--poll") {
            pollOnly = true;
            continue;
        }
        if (arg + 1 >= argc)
            return usage();
        if (option == "--wait") {
            const std::string what = argv[++arg];
            if (what != "lamps" && what != "photo")
                return usage();
            waitForPhoto = what == "photo";
        } else if (option == "--name")
            title = argv[++arg];
        else if (option == "--hold-ms")
            holdMs = std::atoi(argv[++arg]);
        else if (option == "--timeout-ms")
            timeoutMs = std::atoi(argv[++arg]);
        else
            return usage();
    }
    if (arg >= argc)
        return usage();

    const std::vector<Sample> samples = waitForPhoto ? photoPoints() : lampCentres();
    if (samples.size() < 20) {
        std::fprintf(stderr, "first_frame_probe: only %zu usable sample points\n", samples.size());
        return 1;
    }

    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "first_frame_probe: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(ignoreError);
    const Window root = DefaultRootWindow(display);
    int damageEvent = 0, damageError = 0, damageMajor = 1, damageMinor = 1;
    const bool watchDamage = !pollOnly && XDamageQueryExtension(display, &damageEvent, &damageError) &&
                             XDamageQueryVersion(display, &damageMajor, &damageMinor);
    if (watchDamage)
        XSelectInput(display, root, SubstructureNotifyMask | PropertyChangeMask);

    const double launched = nowMs();
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        // A program that times its own phases (startup_trace) counts from the same moment.
        char launchedMs[32];
        std::snprintf(launchedMs, sizeof launchedMs, "%.3f", launched);
        setenv("FIRST_FRAME_PROBE_LAUNCH_MS", launchedMs, 1);
        execvp(argv[arg], argv + arg);
        std::perror("first_frame_probe: exec");
        _exit(127);
    }
    setpgid(child, child);

    Window window = 0;
    double firstFrame = -1;
    int status = 0;
    bool ended = false;
    long polls = 0;
    double lastSearch = -1e9, lastLook = -1e9;
    while (nowMs() - launched < timeoutMs) {
        if (waitpid(child, &status, WNOHANG) == child) {
            ended = true;
            break;
        }
        // Whether to read the window now.
        bool look = false;
        if (!watchDamage) {
            // Look for the window again now and then, in case the one found has gone.
            if (!window || ++polls % 50 == 0)
                window = findWindow(display, root, title);
            look = window != 0;
        } else {
            bool rootChanged = false, damaged = false;
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == damageEvent + XDamageNotify)
                    damaged = true;
                else
                    rootChanged = true;
            }
            const double now = nowMs();
            if (!window && (rootChanged || now - lastSearch >= 2)) {
                lastSearch = now;
                window = findWindow(display, root, title);
                // Changes from now on are reported; whatever the window shows already is read at once.
                if (window) {
                    XDamageCreate(display, window, XDamageReportRawRectangles);
                    damaged = true;
                }
            }
            // Also now and then without a report, should one have been missed.
            look = window && (damaged || now - lastLook >= 100);
            if (look)
                lastLook = now;
        }
        if (look) {
            if (framePainted(display, window, samples)) {
                firstFrame = nowMs() - launched;
                break;
            }
            if (watchDamage && xError)
                window = 0; // gone: look for it again, and watch the new one
        }
        if (!watchDamage) {
            usleep(window ? 500 : 2000);
        } else if (!XPending(display)) {
            pollfd connection {ConnectionNumber(display), POLLIN, 0};
            poll(&connection, 1, window ? 20 : 2);
        }
    }

    if (!ended) {
        if (window) {
            usleep(holdMs * 1000);
            askToClose(display, window);
        }
        const double closing = nowMs();
        while (waitpid(child, &status, WNOHANG) != child) {
            if (nowMs() - closing > 5000 || !window) {
                kill(-child, SIGTERM);
                waitpid(child, &status, 0);
                break;
            }
            usleep(5000);
        }
    }
    XCloseDisplay(display);

    if (firstFrame < 0) {
        std::fprintf(stderr, "first_frame_probe: no painted frame within %d ms%s; %s\n", timeoutMs,
                     ended ? " (the program ended)" : "", lastMiss);
        return 1;
    }
    std::printf("first_frame_ms=%.1f\n", firstFrame);
    return 0;
}
