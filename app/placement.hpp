#pragma once

#include "widgets/dashboard_layout.hpp"

// Where the window starts on its screen.

// A rectangle of the screen: left, top, width and height.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const ScreenArea&, const ScreenArea&) = default;
};

// The window's first position and size, inside its border.
using WindowPlacement = ScreenArea;

// The place the window asks for: (100, 100).
inline constexpr int preferred_x = 100;
inline constexpr int preferred_y = 100;

// The window's border width, which the server draws outside its size.
inline constexpr int window_border = 1;

// Room kept above the window for a window manager's title bar, at scale 1.
inline constexpr int title_bar_room = 32;

// At (100, 100) in the given size when the work area holds the window there
// with its border and room for a title bar above it; otherwise the largest
// size of the same proportions that the work area holds, moved as little as
// needed to lie inside it.
WindowPlacement initial_placement(const ScreenArea& work_area, WindowSize size, double scale);

// The smallest size the window manager is told: the smallest layout size,
// but never more than the size the window starts at.
WindowSize smallest_window_size(WindowSize start, double scale);
