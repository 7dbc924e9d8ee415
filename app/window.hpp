#pragma once

#include <X11/Xlib.h>

// The dashboard's one top-level window: 1024 x 768 at (100, 100), titled,
// listening to keys, buttons, motion, exposure and structure changes, and
// mapped. The window manager's close request is its only protocol.
struct MainWindow {
    Window window = 0;
    Atom delete_atom = 0;
};

MainWindow create_main_window(Display* display, int screen, unsigned long background);
