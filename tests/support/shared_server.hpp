#pragma once

#include <X11/Xlib.h>

#include "tests/support/xvfb.hpp"

// One server and one connection for the whole test program: the kit's
// fixed-font cache is not keyed by connection, so its fonts must stay valid
// for every test that draws or measures text.
inline Xvfb& shared_server() {
    static Xvfb server;
    return server;
}

inline Display* shared_display() {
    static Display* display = shared_server().open();
    return display;
}
