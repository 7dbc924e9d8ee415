#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>

#include "app/atoms.hpp"
#include "app/placement.hpp"
#include "app/user_geometry.hpp"

struct Theme;
struct ToolkitOptions;

// The dashboard's one top-level window, titled, listening to keys,
// buttons, motion, exposure, visibility and structure changes. The window
// manager's close request is its only protocol. A resize keeps its pixels
// in the top-left corner (bit gravity NorthWest).
struct MainWindow {
    Window window = 0;
    std::string title;  // also the icon's name
    Atom delete_atom = 0;
    GC background_gc = nullptr;  // fills in the window's background pixel
};

// Creates the window at its placement with its title, not mapped yet.
MainWindow create_main_window(Display* display, int screen, const DashboardAtoms& atoms,
                              unsigned long background, const WindowPlacement& placement,
                              const std::string& title);

// The frame the window manager will put around the window, when it offers
// to say (_NET_REQUEST_FRAME_EXTENTS) and says so within a fifth of a
// second (_NET_FRAME_EXTENTS); nullopt otherwise.
std::optional<FrameExtents> frame_extents(Display* display, Window window,
                                          const DashboardAtoms& atoms);

// Moves the window to its placement and maps it. Before that it tells the
// window manager its title as UTF-8 and its icon's name, its class (the
// instance name of -name), command, machine, process, icon, its position
// (the frame's corner, with NorthWest gravity or the corner a -geometry's
// offsets count from) and size (as the user's when -geometry gave them), the
// smallest size it may be given (there is no largest) and whether it starts
// iconic; argv is the command line the program was started with.
void map_main_window(Display* display, const MainWindow& main, const DashboardAtoms& atoms,
                     const UserPlacement& user, WindowSize smallest, const ToolkitOptions& toolkit,
                     int argc, char** argv);

// From now on the server paints nothing where the window is uncovered or
// grows: the window keeps what it shows until a frame covers it. Called
// once a whole frame is on the window.
void keep_pixels_when_exposed(Display* display, const MainWindow& main);

// Fills what a resize from `before` to `after` uncovered with the window's
// background at once, ahead of the frame of the new size.
void fill_uncovered_strips(Display* display, const MainWindow& main, WindowSize before,
                           WindowSize after);

// The theme's background colour (components x 257, not through the colour
// cache), worked out on a true-colour screen and allocated in the default
// colormap elsewhere; the screen's white pixel without a theme or when the
// allocation fails.
unsigned long window_background(Display* display, int screen, const Theme* theme);
