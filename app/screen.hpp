#pragma once

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include "app/atoms.hpp"
#include "app/placement.hpp"

// What the dashboard learns of its screen at start-up.

// The scale to draw at: PANELKIT_SCALE, else the Xft.dpi resource (of the
// server's database, as xrdb sets it, or of -xrm), else 1.
double screen_scale(XrmDatabase resources);

// The part of the screen a window manager leaves to windows: its
// _NET_WORKAREA for the current desktop, else the whole screen.
Rect work_area(Display* display, int screen, const DashboardAtoms& atoms);
