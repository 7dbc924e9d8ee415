#pragma once

#include <X11/Xlib.h>

// What the dashboard knows of its window from the events about it, so that
// a frame asks the server nothing.
struct WindowState {
    bool mapped = false;
    bool fully_covered = false;  // every pixel hidden by other windows
    int width = 0;
    int height = 0;
    int depth = 0;
    bool missed_frames = false;  // frames were due while it could not be seen
};

// Follows the window's map, unmap, visibility and configure events; other
// events change nothing. True when the window's size changed.
bool follow_window(WindowState& state, const XEvent& event);

// Whether a frame drawn now could be seen: the window is mapped and not
// wholly covered.
bool shows_frames(const WindowState& state);

// Notes that a frame is due: when it cannot be seen, that the window has
// missed it.
void frame_due(WindowState& state);

// True once when the window can be seen again after it missed frames: it
// shows what it last drew, older than the figures, until a frame is drawn.
bool shows_again_after_missed_frames(WindowState& state);
