#pragma once

#include <X11/Xlib.h>

// Frames paced by the server: after each frame the client asks for a reply
// it never waits on, and sends no other frame until the reply has come, so
// a slow link or a stalled server holds at most one frame queued. A frame
// asked for meanwhile is missed, not lost: the next one, drawn when the
// reply comes, shows the state as it is then.
struct FramePacing {
    bool enabled = false;
    bool in_flight = false;  // a frame was sent whose reply has not come
    unsigned sequence = 0;   // the request the reply answers
    bool missed = false;     // a frame was asked for while one was in flight
};

// True when a frame may be sent now: pacing is off, or the reply to the
// last one has come (read from what the connection holds, never waited
// for). Otherwise the frame is marked missed.
bool may_send_frame(Display* display, FramePacing& pacing);

// Asks, after a frame's requests, for the reply that says the server has
// taken them.
void ask_when_taken(Display* display, FramePacing& pacing);

// True once, when the reply to the frame in flight has come and a frame was
// missed meanwhile: the caller draws the present state.
bool take_missed_frame(Display* display, FramePacing& pacing);
