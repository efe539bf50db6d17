// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// Gives an X screen a background of one colour as desktop programs do: a pixmap that outlives
// this program, named in the root window's _XROOTPMAP_ID and ESETROOT_PMAP_ID, which
// compositing window managers paint under the windows (a background pixel, as xsetroot sets
// it, they do not show). A screen that is not black tells an unpainted, black window apart.
//
//   root_background RRGGBB
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <initializer_list>

int main(int argc, char **argv)
{
    unsigned long rgb = 0;
    if (argc != 2 || std::sscanf(argv[1], "%6lx", &rgb) != 1) {
        std::fputs("usage: root_background RRGGBB\n", stderr);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("root_background: cannot open the display\n", stderr);
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const auto width = unsigned(DisplayWidth(display, screen)), height = unsigned(DisplayHeight(display, screen));
    XColor colour {};
    colour.red = static_cast<unsigned short>(((rgb >> 16) & 0xff) * 0x101);
    colour.green = static_cast<unsigned short>(((rgb >> 8) & 0xff) * 0x101);
    colour.blue = static_cast<unsigned short>((rgb & 0xff) * 0x101);
    colour.flags = DoRed | DoGreen | DoBlue;
    XAllocColor(display, DefaultColormap(display, screen), &colour);

    // The pixmap stays on the server after this connection closes.
    XSetCloseDownMode(display, RetainPermanent);
    const Pixmap pixmap = XCreatePixmap(display, root, width, height, unsigned(DefaultDepth(display, screen)));
    const GC gc = XCreateGC(display, pixmap, 0, nullptr);
    XSetForeground(display, gc, colour.pixel);
    XFillRectangle(display, pixmap, gc, 0, 0, width, height);
    XFreeGC(display, gc);
    for (const char *name : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"}) {
        XChangeProperty(display, root, XInternAtom(display, name, False), XA_PIXMAP, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(&pixmap), 1);
    }
    XSetWindowBackgroundPixmap(display, root, pixmap);
    XClearWindow(display, root);
    XCloseDisplay(display);
    return 0;
}
