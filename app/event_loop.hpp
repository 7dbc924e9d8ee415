#pragma once

#include <X11/Xlib.h>

#include <functional>

// What the loop does besides quitting: the tick after 500 ms of silence
// from the server, and the handlers of pointer presses and exposures.
struct LoopHandlers {
    std::function<void()> tick;
    std::function<void(const XButtonEvent&)> button_press;
    std::function<void(const XExposeEvent&)> expose;
};

// True for Escape, or for a key whose text is exactly "q".
bool is_quit_key(XKeyEvent& event);

// Waits on the connection and dispatches its events until the user quits
// (Escape, q, or the window manager's close request).
void run_event_loop(Display* display, Atom delete_atom, const LoopHandlers& handlers);
