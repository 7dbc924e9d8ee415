#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <optional>

#include "options/tick_interval.hpp"

// What the loop does besides quitting: the tick after the interval's quiet
// from the server (or its longest time after the last one while events
// keep coming), and the handlers of pointer presses, exposures and changes of
// the window's size or place (the last of those queued, when several are).
struct LoopHandlers {
    std::function<void()> tick;
    std::function<void(const XButtonEvent&)> button_press;
    std::function<void(const XExposeEvent&)> expose;
    std::function<void(const XEvent&)> configure;
    // The window mapped, unmapped, or its visibility changed.
    std::function<void(const XEvent&)> window_change;
    // The pointer moved to a point of the window (the last of the moves
    // queued), or left it: no point.
    std::function<void(std::optional<XPoint>)> pointer;
    // Before each wait, with every queued event handled: where frames are
    // paced by the server, the place to draw a frame missed while the one
    // before was on its way.
    std::function<void()> before_wait;
    // The key k: time by kind shown, or no longer.
    std::function<void()> time_by_kind_key;
};

// What a key asks for: Escape or exactly "q" quits, exactly "k" shows time
// by kind or returns to the usual frame.
enum class KeyAction { none, quit, time_by_kind };
KeyAction key_action(XKeyEvent& event);

// True for Escape, or for a key whose text is exactly "q".
bool is_quit_key(XKeyEvent& event);

// Waits on the connection and dispatches its events until the user quits
// (Escape, q, or the window manager's close request). A steady stream of
// events never holds the tick back for longer than the interval's longest.
void run_event_loop(Display* display, Atom delete_atom, const LoopHandlers& handlers,
                    const TickInterval& interval);
