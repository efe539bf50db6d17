// Starts a program and times its first frame showing coloured lamps: from just before the
// program is started until every lamp centre of its window reads pure red or pure green on
// the X server. Then it asks the window to close and waits for the program to end.
//
//   first_frame_probe [--name TITLE] [--hold-ms N] [--timeout-ms N] -- command [args...]
//
// Prints "first_frame_ms=<ms>" on success.
#include "LampLayout.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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
char lastMiss[128] = "the window was never found"; // why the last look found no coloured lamps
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

// True when every lamp centre of the window is pure red or pure green.
bool lampsColoured(Display *display, Window window)
{
    int left = 1 << 30, top = 1 << 30, right = 0, bottom = 0;
    for (const auto &lamp : lumaspruce::kLamps) {
        left = std::min(left, lamp.left);
        top = std::min(top, lamp.top);
        right = std::max(right, lamp.left + lamp.width);
        bottom = std::max(bottom, lamp.top + lamp.height);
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
    bool coloured = true;
    for (const auto &lamp : lumaspruce::kLamps) {
        const unsigned long pixel =
            XGetPixel(image, lamp.left + lamp.width / 2 - left, lamp.top + lamp.height / 2 - top) & 0xffffff;
        if (pixel != 0xff0000 && pixel != 0x00ff00) {
            std::snprintf(lastMiss, sizeof lastMiss, "lamp %d of window 0x%lx reads #%06lx", lamp.number, window,
                          pixel);
            coloured = false;
            break;
        }
    }
    XDestroyImage(image);
    return coloured;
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
                 "usage: first_frame_probe [--name TITLE] [--hold-ms N] [--timeout-ms N] -- command [args...]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    std::string title = "Lumaspruce";
    int holdMs = 500;
    int timeoutMs = 20000;
    int arg = 1;
    for (; arg < argc; ++arg) {
        const std::string option = argv[arg];
        if (option == "--") {
            ++arg;
            break;
        }
        if (arg + 1 >= argc)
            return usage();
        if (option == "--name")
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

    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "first_frame_probe: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(ignoreError);
    const Window root = DefaultRootWindow(display);

    const double launched = nowMs();
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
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
    while (nowMs() - launched < timeoutMs) {
        if (waitpid(child, &status, WNOHANG) == child) {
            ended = true;
            break;
        }
        // Look for the window again now and then, in case the one found has gone.
        if (!window || ++polls % 50 == 0)
            window = findWindow(display, root, title);
        if (window && lampsColoured(display, window)) {
            firstFrame = nowMs() - launched;
            break;
        }
        usleep(window ? 500 : 2000);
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
        std::fprintf(stderr, "first_frame_probe: no frame with coloured lamps within %d ms%s; %s\n", timeoutMs,
                     ended ? " (the program ended)" : "", lastMiss);
        return 1;
    }
    std::printf("first_frame_ms=%.1f\n", firstFrame);
    return 0;
}
