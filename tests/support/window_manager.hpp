#pragma once

// What a desktop puts beside the dashboard on a test's server: a window
// manager's frames and panels.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

// The window that holds `window` among the root's children: the window
// manager's frame, or the window itself when it has none.
inline Window top_level_of(Display* display, Window window) {
    const Window root = DefaultRootWindow(display);
    while (true) {
        Window root_found = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &root_found, &parent, &children, &count)) return window;
        if (children != nullptr) XFree(children);
        if (parent == root || parent == 0) return window;
        window = parent;
    }
}

// A panel along the bottom of the screen, `height` pixels tall: a dock
// window that reserves its strip with _NET_WM_STRUT_PARTIAL (and the older
// _NET_WM_STRUT), as desktop panels do.
inline Window bottom_panel(Display* display, int height) {
    const int screen = DefaultScreen(display);
    const int width = DisplayWidth(display, screen);
    const int bottom = DisplayHeight(display, screen);
    Window panel =
        XCreateSimpleWindow(display, RootWindow(display, screen), 0, bottom - height,
                            static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0, 0);
    Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&dock), 1);
    // Left, right, top, bottom, then the ends of each side's strip.
    long strut[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1};
    XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False),
                    XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(strut), 12);
    XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(strut), 4);
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = 0;
    hints.y = bottom - height;
    hints.width = width;
    hints.height = height;
    XSetWMNormalHints(display, panel, &hints);
    XMapWindow(display, panel);
    XSync(display, False);
    return panel;
}
