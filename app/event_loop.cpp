#include "app/event_loop.hpp"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <sys/select.h>

#include <cstring>

namespace {

enum class WaitResult { readable, timed_out, failed };

// The time-out is set anew before every wait: select may change it.
// Events that Xlib already read into its queue during a round trip would
// never make the socket readable, so they count as readable at once.
// Requests still in Xlib's output buffer are sent first, so the server is
// never left waiting for what we wait on.
WaitResult wait_for_server(Display* display, int fd) {
    XFlush(display);
    if (XQLength(display) > 0) return WaitResult::readable;
    fd_set read_set;
    FD_ZERO(&read_set);
    FD_SET(fd, &read_set);
    timeval timeout{0, 500000};
    int result = select(fd + 1, &read_set, nullptr, nullptr, &timeout);
    if (result > 0) return WaitResult::readable;
    return result == 0 ? WaitResult::timed_out : WaitResult::failed;
}

bool is_close_request(const XClientMessageEvent& event, Atom delete_atom) {
    return static_cast<Atom>(event.data.l[0]) == delete_atom;
}

// Dispatches one event; false when it asks to quit.
bool dispatch(XEvent& event, Atom delete_atom, const LoopHandlers& handlers) {
    switch (event.type) {
        case KeyPress:
            return !is_quit_key(event.xkey);
        case ButtonPress:
            if (handlers.button_press) handlers.button_press(event.xbutton);
            return true;
        case Expose:
            if (handlers.expose) handlers.expose(event.xexpose);
            return true;
        case ClientMessage:
            return !is_close_request(event.xclient, delete_atom);
        default:
            return true;
    }
}

// Handles every queued event; false when one of them asks to quit.
bool drain(Display* display, Atom delete_atom, const LoopHandlers& handlers) {
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (!dispatch(event, delete_atom, handlers)) return false;
    }
    return true;
}

}  // namespace

bool is_quit_key(XKeyEvent& event) {
    char text[32];
    KeySym keysym = NoSymbol;
    int count = XLookupString(&event, text, sizeof text - 1, &keysym, nullptr);
    text[count] = '\0';
    return keysym == XK_Escape || std::strcmp(text, "q") == 0;
}

void run_event_loop(Display* display, Atom delete_atom, const LoopHandlers& handlers) {
    const int fd = ConnectionNumber(display);
    while (true) {
        switch (wait_for_server(display, fd)) {
            case WaitResult::readable:
                if (!drain(display, delete_atom, handlers)) return;
                break;
            case WaitResult::timed_out:
                if (handlers.tick) handlers.tick();
                break;
            case WaitResult::failed:
                break;
        }
    }
}
