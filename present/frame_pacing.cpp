#include "present/frame_pacing.hpp"

#include <X11/Xlib-xcb.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdlib>

namespace {

// Whether the reply has come, read without blocking: what the socket holds
// is taken in first (its events stay queued for Xlib), then the reply is
// looked for among those read.
bool reply_came(Display* display, FramePacing& pacing) {
    if (!pacing.in_flight) return true;
    XEventsQueued(display, QueuedAfterReading);
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (xcb_poll_for_reply(XGetXCBConnection(display), pacing.sequence, &reply, &error) == 0)
        return false;
    std::free(reply);
    std::free(error);
    pacing.in_flight = false;
    return true;
}

}  // namespace

bool may_send_frame(Display* display, FramePacing& pacing) {
    if (!pacing.enabled || reply_came(display, pacing)) return true;
    pacing.missed = true;
    return false;
}

void ask_when_taken(Display* display, FramePacing& pacing) {
    if (!pacing.enabled) return;
    // GetInputFocus is the smallest request that has a reply.
    pacing.sequence = xcb_get_input_focus(XGetXCBConnection(display)).sequence;
    xcb_flush(XGetXCBConnection(display));
    pacing.in_flight = true;
    pacing.missed = false;
}

bool take_missed_frame(Display* display, FramePacing& pacing) {
    if (!pacing.in_flight || !reply_came(display, pacing)) return false;
    const bool missed = pacing.missed;
    pacing.missed = false;
    return missed;
}
