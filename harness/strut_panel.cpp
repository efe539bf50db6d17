// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// A desktop panel along the bottom of an X screen, as a task bar is: a dock window that
// reserves its strip of the screen (_NET_WM_STRUT_PARTIAL), so that the window manager takes it
// out of the work area it announces. Runs until it is stopped.
//
//   strut_panel HEIGHT
// Prints "ready" once the panel is mapped.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char **argv)
{
    const int height = argc == 2 ? std::atoi(argv[1]) : 0;
    if (height <= 0) {
        std::fputs("usage: strut_panel HEIGHT\n", stderr);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("strut_panel: cannot open the X display\n", stderr);
        return 1;
    }
    const int screen = DefaultScreen(display);
    const int width = DisplayWidth(display, screen);
    const int screenHeight = DisplayHeight(display, screen);
    const Window panel =
        XCreateSimpleWindow(display, RootWindow(display, screen), 0, screenHeight - height,
                            static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0, 0x303030);

    // Placed where it asks to be, as panels are.
    XSizeHints hints {};
    hints.flags = USPosition | PPosition;
    hints.x = 0;
    hints.y = screenHeight - height;
    XSetWMNormalHints(display, panel, &hints);
    const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(display, panel, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char *>(&dock),
                    1);
    // left, right, top, bottom, then the start and end of each strip along its edge.
    const long strut[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1};
    const auto reserve = [&] {
        XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char *>(strut), 12);
        XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(strut), 4);
    };
    reserve();
    XSelectInput(display, panel, StructureNotifyMask);
    // A window manager that is still starting can miss a window mapped just then: asked again
    // until the panel is on the screen.
    bool mapped = false;
    for (int attempt = 0; attempt < 20 && !mapped; ++attempt) {
        XMapWindow(display, panel);
        XSync(display, False);
        for (int wait = 0; wait < 50 && !mapped; ++wait) {
            XEvent event;
            mapped = XCheckTypedWindowEvent(display, panel, MapNotify, &event) != 0;
            if (!mapped)
                usleep(20000);
        }
    }
    if (!mapped) {
        std::fputs("strut_panel: the window manager did not map the panel\n", stderr);
        return 1;
    }
    // Said again once the panel is mapped, so that the window manager reads the strip as a
    // change of a window it manages.
    reserve();
    XSync(display, False);
    std::puts("ready");
    std::fflush(stdout);
    for (;;)
        pause();
}
