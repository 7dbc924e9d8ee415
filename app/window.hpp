#pragma once

#include <X11/Xlib.h>

#include "app/atoms.hpp"
#include "app/user_geometry.hpp"

struct Theme;
struct ToolkitOptions;

// The dashboard's one top-level window at its placement, titled, listening
// to keys, buttons, motion, exposure, visibility and structure changes, and
// mapped. The window manager's close request is its only protocol. Before
// the window is mapped it tells the window manager its class (the instance
// name of -name), command, machine, process, icon, its position and size
// (as the user's when -geometry gave them), the smallest size it may be given
// (there is no largest) and whether it starts iconic; argv is the command
// line the program was started with.
struct MainWindow {
    Window window = 0;
    Atom delete_atom = 0;
};

MainWindow create_main_window(Display* display, int screen, const DashboardAtoms& atoms,
                              unsigned long background, const UserPlacement& user,
                              WindowSize smallest, const ToolkitOptions& toolkit, int argc,
                              char** argv);

// The theme's background colour (components x 257, not through the colour
// cache), worked out on a true-colour screen and allocated in the default
// colormap elsewhere; the screen's white pixel without a theme or when the
// allocation fails.
unsigned long window_background(Display* display, int screen, const Theme* theme);
