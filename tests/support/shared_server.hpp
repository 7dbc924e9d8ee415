#pragma once

#include <X11/Xlib.h>

#include "tests/support/xvfb.hpp"

// One server and one connection for the tests of a program that draw or
// measure text and need no server of their own. The kit's fixed-font cache
// is not keyed by connection: a connection opened (Xvfb::open) or closed
// (close_display) has it forget the fonts it held, which are loaded again
// as they are asked for.
inline Xvfb& shared_server() {
    static Xvfb server;
    return server;
}

inline Display* shared_display() {
    static Display* display = shared_server().open();
    return display;
}
