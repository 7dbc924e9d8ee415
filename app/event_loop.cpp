#include "app/event_loop.hpp"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;

enum class WaitResult { readable, timed_out, failed };

// The serial the next request would get when the last flush had sent every
// request before it.
struct Flushed {
    unsigned long next_request = 0;
    bool ever = false;
};

void note_flushed(Display* display, Flushed& flushed) {
    flushed = Flushed{XNextRequest(display), true};
}

// Events that Xlib already read into its queue during a round trip would
// never make the socket readable, so they count as readable at once.
// Requests still in Xlib's output buffer are sent first, so the server is
// never left waiting for what we wait on. A flush also reads the socket;
// with no request made since the last flush there is nothing to send and
// nothing read since, so a tick that drew nothing (a hidden window) waits
// without it.
WaitResult wait_for_server(Display* display, int fd, microseconds wait, Flushed& flushed) {
    if (!flushed.ever || XNextRequest(display) != flushed.next_request) {
        XFlush(display);
        note_flushed(display, flushed);
    }
    if (XQLength(display) > 0) return WaitResult::readable;
    // poll waits whole milliseconds: rounded up, so that a wait never ends
    // before the tick is due and is then waited again for the rest.
    pollfd connection{fd, POLLIN, 0};
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
    int result = poll(&connection, 1, static_cast<int>(milliseconds));
    if (result > 0) return WaitResult::readable;
    return result == 0 ? WaitResult::timed_out : WaitResult::failed;
}

bool is_close_request(const XClientMessageEvent& event, Atom delete_atom) {
    return static_cast<Atom>(event.data.l[0]) == delete_atom;
}

// The last of the window's queued configure events, which says where the
// window is now: a drag or a tiling manager sends many in a row.
XEvent latest_configure(Display* display, const XEvent& event) {
    XEvent later;
    XEvent latest = event;
    while (XCheckTypedWindowEvent(display, event.xconfigure.window, ConfigureNotify, &later))
        latest = later;
    return latest;
}

// The last of the window's queued pointer moves: only where the pointer
// rests counts.
XMotionEvent latest_motion(Display* display, const XEvent& event) {
    XEvent later;
    XEvent latest = event;
    while (XCheckTypedWindowEvent(display, event.xmotion.window, MotionNotify, &later))
        latest = later;
    return latest.xmotion;
}

// Dispatches one event; false when it asks to quit.
bool dispatch(XEvent& event, Atom delete_atom, const LoopHandlers& handlers) {
    switch (event.type) {
        case KeyPress: {
            const KeyAction action = key_action(event.xkey);
            if (action == KeyAction::time_by_kind && handlers.time_by_kind_key)
                handlers.time_by_kind_key();
            return action != KeyAction::quit;
        }
        case ButtonPress:
            if (handlers.button_press) handlers.button_press(event.xbutton);
            return true;
        case Expose:
            if (handlers.expose) handlers.expose(event.xexpose);
            return true;
        case ConfigureNotify:
            if (handlers.configure) handlers.configure(latest_configure(event.xany.display, event));
            return true;
        case MotionNotify:
            if (handlers.pointer) {
                const XMotionEvent motion = latest_motion(event.xany.display, event);
                handlers.pointer(
                    XPoint{static_cast<short>(motion.x), static_cast<short>(motion.y)});
            }
            return true;
        case LeaveNotify:
            if (handlers.pointer) handlers.pointer(std::nullopt);
            return true;
        case MapNotify:
        case UnmapNotify:
        case VisibilityNotify:
            if (handlers.window_change) handlers.window_change(event);
            return true;
        case ClientMessage:
            return !is_close_request(event.xclient, delete_atom);
        case MappingNotify:
            // Keys are read through the core keyboard mapping, which Xlib
            // keeps until told it changed.
            XRefreshKeyboardMapping(&event.xmapping);
            return true;
        default:
            return true;
    }
}

// Handles every queued event; false when one of them asks to quit. The
// XPending that finds none has flushed what the handlers sent.
bool drain(Display* display, Atom delete_atom, const LoopHandlers& handlers, Flushed& flushed) {
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (!dispatch(event, delete_atom, handlers)) return false;
    }
    note_flushed(display, flushed);
    return true;
}

}  // namespace

KeyAction key_action(XKeyEvent& event) {
    char text[32];
    KeySym keysym = NoSymbol;
    int count = XLookupString(&event, text, sizeof text - 1, &keysym, nullptr);
    text[count] = '\0';
    if (keysym == XK_Escape || std::strcmp(text, "q") == 0) return KeyAction::quit;
    if (std::strcmp(text, "k") == 0) return KeyAction::time_by_kind;
    return KeyAction::none;
}

bool is_quit_key(XKeyEvent& event) {
    return key_action(event) == KeyAction::quit;
}

void run_event_loop(Display* display, Atom delete_atom, const LoopHandlers& handlers,
                    const TickInterval& interval) {
    const int fd = ConnectionNumber(display);
    Clock::time_point last_tick = Clock::now();
    Flushed flushed;
    // Counted from the end of a tick, so that a slow one is never followed
    // by another before the events that came meanwhile are handled.
    auto tick = [&] {
        if (handlers.tick) handlers.tick();
        last_tick = Clock::now();
    };
    while (true) {
        const auto overdue_in =
            std::chrono::duration_cast<microseconds>(last_tick + interval.longest - Clock::now());
        if (overdue_in <= microseconds::zero()) {
            tick();
            continue;
        }
        if (handlers.before_wait) handlers.before_wait();
        switch (wait_for_server(display, fd, std::min(interval.quiet, overdue_in), flushed)) {
            case WaitResult::readable:
                if (!drain(display, delete_atom, handlers, flushed)) return;
                break;
            case WaitResult::timed_out:
                tick();
                break;
            case WaitResult::failed:
                break;
        }
    }
}
