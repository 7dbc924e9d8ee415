#pragma once

#include <vector>

#include "kit/rect.hpp"
#include "widgets/dashboard_layout.hpp"

// Where the window starts on its screen and at what scale, and what a
// resize uncovers.

// The window's first position and size. The size is the window's inside;
// the position is where the top-left corner of its frame goes (with
// NorthWest gravity a window manager puts its frame's corner there, and
// without one the window's border starts there).
using WindowPlacement = Rect;

// What a window manager's frame adds on each side of the window, its
// border not counted.
struct FrameExtents {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    friend bool operator==(const FrameExtents&, const FrameExtents&) = default;
};

// The place the window asks for: (100, 100).
inline constexpr int preferred_x = 100;
inline constexpr int preferred_y = 100;

// The window's border width, which the server draws outside its size.
inline constexpr int window_border = 1;

// Room kept above the window for a window manager's title bar, at scale 1,
// when the manager does not say how large its frame is.
inline constexpr int title_bar_height = 32;

// The frame taken for granted when the window manager does not say: a
// title bar's room above the window, at the scale.
FrameExtents assumed_frame(double scale);

// The scale the window is drawn at when the screen asks for `scale`: that
// scale when the work area holds the default size at it with the frame
// around it; otherwise the largest scale the work area holds it at, but
// never less than 1 (and never more than `scale`).
double fitted_scale(const Rect& work_area, double scale, const FrameExtents& frame);

// At (100, 100) in the given size when the work area holds the window's
// frame there; otherwise the largest size of the same proportions whose
// frame the work area holds, moved as little as needed to lie inside it.
WindowPlacement initial_placement(const Rect& work_area, WindowSize size,
                                  const FrameExtents& frame);

// The scale the window starts at and its placement: the default size at
// the fitted scale, placed in the work area with its frame.
struct WindowStart {
    double scale = 1.0;
    WindowPlacement placement;
};

WindowStart plan_window_start(const Rect& work_area, double scale, const FrameExtents& frame);

// The least window the layouts are made for, at scale 1: the badge alone,
// with its three load figures, in the smallest view the layouts arrange.
inline constexpr WindowSize least_window_size{120, 90};

// The smallest size the window manager is told: the least window at the
// scale, rounded up, but never more than the size the window starts at. So
// a user may make it as small as any layout the window has.
WindowSize smallest_window_size(WindowSize start, double scale);

// The parts of a window of size `after` that lay outside it at size
// `before` (its pixels kept in the top-left corner): a strip on the right
// and one below, as far as each reaches; none when it did not grow.
std::vector<Rect> uncovered_strips(WindowSize before, WindowSize after);
