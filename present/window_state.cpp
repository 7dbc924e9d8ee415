/*
 * Folds X events into a WindowState and answers from it whether a frame is worth drawing. A frame
 * due while the window is hidden leaves missed_frames set until the window is found visible again,
 * which clears it.
 */
#include "present/window_state.hpp"

bool follow_window(WindowState& state, const XEvent& event) {
    switch (event.type) {
        case MapNotify:
            state.mapped = true;
            return false;
        case UnmapNotify:
            state.mapped = false;
            return false;
        case VisibilityNotify:
            state.fully_covered = event.xvisibility.state == VisibilityFullyObscured;
            return false;
        case ConfigureNotify: {
            const XConfigureEvent& configure = event.xconfigure;
            // Compared before the new size is stored; a window that only moved, still 1024 by 768,
            // gives false.
            const bool resized = configure.width != state.width || configure.height != state.height;
            state.width = configure.width;
            state.height = configure.height;
            return resized;
        }
        default:
            return false;
    }
}

bool shows_frames(const WindowState& state) {
    return state.mapped && !state.fully_covered;
}

void frame_due(WindowState& state) {
    if (!shows_frames(state)) state.missed_frames = true;
}

bool shows_again_after_missed_frames(WindowState& state) {
    if (!state.missed_frames || !shows_frames(state)) return false;
    state.missed_frames = false;
    return true;
}
