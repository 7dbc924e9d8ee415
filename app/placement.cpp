/*
 * Works out, by arithmetic on sizes and rectangles and with no state kept between calls, where the
 * window starts, how large it may be and what a resize uncovers. plan_window_start settles the
 * scale first and then places the default size at that scale. Both steps measure the frame through
 * frame_width and frame_height, so they agree on what fits.
 */
#include "app/placement.hpp"

#include <algorithm>
#include <cmath>

namespace {

// The frame's width and height around a window of this size.
int frame_width(int width, const FrameExtents& frame) {
    // The border counts twice, once for each side: with an empty frame a width of 400 takes up
    // 402.
    return width + 2 * window_border + frame.left + frame.right;
}
int frame_height(int height, const FrameExtents& frame) {
    return height + 2 * window_border + frame.top + frame.bottom;
}

// Whether the window's frame lies inside the area.
bool holds(const Rect& area, const WindowPlacement& window, const FrameExtents& frame) {
    return window.x >= area.x && window.y >= area.y &&
           window.x + frame_width(window.width, frame) <= area.x + area.width &&
           window.y + frame_height(window.height, frame) <= area.y + area.height;
}

// The largest size of the proportions of `size` within width x height.
WindowSize fitted(WindowSize size, int width, int height) {
    // The tighter side decides for both, which keeps the proportions: 800x600 into 400x450 gives
    // min(0.5, 0.75), so 400x300. Neither side of `size` may be zero.
    double shrink = std::min(static_cast<double>(width) / size.width,
                             static_cast<double>(height) / size.height);
    shrink = std::min(shrink, 1.0);
    // The cast drops the fraction, so rounding cannot push the window past the room. The floor of
    // 1 covers an area smaller than the frame, where `shrink` is zero or negative; X refuses
    // windows without a width or height.
    return WindowSize{std::max(static_cast<int>(size.width * shrink), 1),
                      std::max(static_cast<int>(size.height * shrink), 1)};
}

// `preferred` moved to lie within from..to, or `from` when it cannot.
int within(int preferred, int from, int to) {
    // The max comes last so that `from` wins when the range is empty: within(100, 0, -20) gives 0,
    // which keeps the top-left corner in the area. With room to spare, within(100, 0, 20) gives
    // 20.
    return std::max(std::min(preferred, to), from);
}

}  // namespace

FrameExtents assumed_frame(double scale) {
    return FrameExtents{0, 0, static_cast<int>(std::lround(title_bar_height * scale)), 0};
}

double fitted_scale(const Rect& work_area, double scale, const FrameExtents& frame) {
    const WindowSize size = scaled_window_size(scale);
    if (frame_width(size.width, frame) <= work_area.width &&
        frame_height(size.height, frame) <= work_area.height)
        return scale;
    // frame_width(0, frame) is what the frame and border take by themselves. It comes off before
    // the division because it does not grow with the scale.
    const double across =
        static_cast<double>(work_area.width - frame_width(0, frame)) / default_window_size.width;
    const double down =
        static_cast<double>(work_area.height - frame_height(0, frame)) / default_window_size.height;
    // The lower bound is min(1.0, scale) because std::clamp needs its bounds in order: a scale of
    // 0.8 gives 0.8 to 0.8. Asked for 2 with room for 0.7, the result is 1, and initial_placement
    // then shrinks the window instead.
    return std::clamp(std::min(across, down), std::min(1.0, scale), scale);
}

WindowPlacement initial_placement(const Rect& work_area, WindowSize size,
                                  const FrameExtents& frame) {
    WindowPlacement window{preferred_x, preferred_y, size.width, size.height};
    if (holds(work_area, window, frame)) return window;
    const WindowSize largest = fitted(size, work_area.width - frame_width(0, frame),
                                      work_area.height - frame_height(0, frame));
    window.width = largest.width;
    window.height = largest.height;
    window.x = within(preferred_x, work_area.x,
                      work_area.x + work_area.width - frame_width(window.width, frame));
    window.y = within(preferred_y, work_area.y,
                      work_area.y + work_area.height - frame_height(window.height, frame));
    return window;
}

WindowStart plan_window_start(const Rect& work_area, double scale, const FrameExtents& frame) {
    const double fitted = fitted_scale(work_area, scale, frame);
    return WindowStart{fitted, initial_placement(work_area, scaled_window_size(fitted), frame)};
}

WindowSize smallest_window_size(WindowSize start, double scale) {
    // Rounded up so that the layout's least room is never cut: at scale 1.25, 120x90 becomes
    // 150x113.
    const WindowSize least{static_cast<int>(std::ceil(least_window_size.width * scale)),
                           static_cast<int>(std::ceil(least_window_size.height * scale))};
    return WindowSize{std::min(least.width, start.width), std::min(least.height, start.height)};
}

std::vector<Rect> uncovered_strips(WindowSize before, WindowSize after) {
    std::vector<Rect> strips;
    if (after.width > before.width)
        strips.push_back({before.width, 0, after.width - before.width, after.height});
    // The right strip already runs the full new height, corner included, so this one stops at the
    // old right edge, or at the new one if the window narrowed. From 400x300 to 500x350 the strips
    // are 100x350 at (400, 0) and 400x50 at (0, 300).
    const int below_width = std::min(before.width, after.width);
    if (after.height > before.height && below_width > 0)
        strips.push_back({0, before.height, below_width, after.height - before.height});
    return strips;
}
