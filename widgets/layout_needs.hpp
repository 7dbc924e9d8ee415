#pragma once

#include "widgets/widget.hpp"

struct WindowSize {
    int width = 0;
    int height = 0;

    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// What a widget asks of the dashboard's layout: its place in the window the
// dashboard is designed for (1024 x 768 at scale 1), whose width and height
// are also its weights when the layout shares out less room; the least size
// (at scale 1) at which it can still be read; and when it steps aside in a
// window too small for all, 1 first, 0 never.
struct LayoutNeeds {
    WidgetRect place;
    WindowSize least;
    int steps_aside = 0;

    friend bool operator==(const LayoutNeeds&, const LayoutNeeds&) = default;
};
