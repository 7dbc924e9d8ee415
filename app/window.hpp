#pragma once

#include <X11/Xlib.h>

struct Theme;

// The dashboard's one top-level window: 1024 x 768 at (100, 100), titled,
// listening to keys, buttons, motion, exposure and structure changes, and
// mapped. The window manager's close request is its only protocol. Before
// the window is mapped it tells the window manager its class, command,
// machine, process, icon and fixed size (the layout does not follow a
// resize); argv is the command line the program was started with.
struct MainWindow {
    Window window = 0;
    Atom delete_atom = 0;
};

MainWindow create_main_window(Display* display, int screen, unsigned long background, int argc,
                              char** argv);

// The theme's background colour, allocated directly in the default colormap
// (components x 257, not through the colour cache); the screen's white pixel
// without a theme or when the allocation fails.
unsigned long window_background(Display* display, int screen, const Theme* theme);
