#pragma once

#include <X11/Xlib.h>

// The atoms the dashboard uses, interned together at start-up: one round
// trip for all of them, and Xlib keeps them for the calls that intern them
// again (XSetWMProtocols, XSetWMProperties).
struct DashboardAtoms {
    Atom wm_delete_window = None;
    Atom wm_protocols = None;
    Atom wm_locale_name = None;
    Atom net_wm_pid = None;
    Atom net_wm_name = None;
    Atom net_wm_icon_name = None;
    Atom utf8_string = None;
    Atom net_wm_icon = None;
    Atom net_workarea = None;
    Atom net_current_desktop = None;
    Atom net_supported = None;
    Atom net_request_frame_extents = None;
    Atom net_frame_extents = None;
};

DashboardAtoms intern_atoms(Display* display);
