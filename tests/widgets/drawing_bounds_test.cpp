// Each widget drawn alone over a window filled with a colour no widget uses:
// outside its rectangle and its card's shadow nothing changes, whatever its
// figures; and a widget draws the same pixels into a pixmap as into its
// window.

#include "tests/support/widget_window.hpp"

#include <X11/Xlib.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "kit/colors.hpp"
#include "kit/look.hpp"
#include "tests/support/placed_widgets.hpp"
#include "tests/support/whole_widget.hpp"
#include "tests/support/widget_bounds.hpp"

namespace {

// Both tests tell untouched pixels by comparing with this colour, so a widget that painted it
// outside its bounds would go unnoticed, and the marker in check_every_case has to differ from it.
constexpr Rgb sentinel{255, 0, 255};
// Finite as a double but far beyond the range of int, so a coordinate worked out from it has to be
// limited before it is converted.
constexpr double huge = 1e300;
const double nan_value = std::nan("");

std::string missing_file() {
    return std::string(TEST_FIXTURES) + "/load/missing";
}

// One widget at a place, drawn into a target. The badge's card takes no
// font into its radius; a hidden widget may draw nothing at all.
struct BoundsCase {
    // A bare pointer, not a copy: it has to outlive the case, as the string literals in
    // bounds_cases do.
    const char* name;
    WidgetRect rect;
    // Builds its widget afresh on each call, so one case can be drawn into the window and then
    // into a pixmap with no state carried over. The head gives the place and the target is passed
    // apart from it.
    std::function<void(const WidgetHead& place, Drawable target)> draw;
    bool badge = false;
    // Makes bounds_of allow no pixel at all, and leaves the case out of the pixmap comparison.
    bool hidden = false;
};

XLoadBadge badge_at(const WidgetHead& place, double load, int32_t uptime, int32_t cores) {
    const std::string missing = missing_file();
    XLoadBadge badge = make_load_badge(place, missing.c_str(), missing.c_str());
    // One figure fills all three loads, so an absurd value reaches each of them in a single case.
    // They are set after the badge is made, so they replace what it started with.
    badge.load1 = badge.load5 = badge.load15 = load;
    badge.uptime_seconds = uptime;
    badge.cores = cores;
    return badge;
}

BoundsCase badge_case(const char* name, double load, int32_t uptime, int32_t cores,
                      bool visible = true) {
    // The lambda captures by value because it runs long after this function's parameters are gone.
    // The same holds for the other case builders.
    return {name, load_badge_needs.place,
            [=](const WidgetHead& place, Drawable target) {
                XLoadBadge badge = badge_at(place, load, uptime, cores);
                badge.visible = visible;
                draw_whole(badge, target);
            },
            true, !visible};
}

BoundsCase bar_case(const char* name, double value, std::string title = "Total CPU",
                    double max_value = 100.0) {
    return {name, usage_bar_needs.place, [=](const WidgetHead& place, Drawable target) {
                XUsageBar bar = make_usage_bar(place);
                bar.title = title;
                bar.value = value;
                // With the tiny maximum of 1e-300, a value of 100 is a ratio of 1e302: still
                // finite, but far past a full bar.
                bar.max_value = max_value;
                draw_whole(bar, target);
            }};
}

BoundsCase gauge_case(const char* name, double value, std::string caption = "load") {
    return {name, arc_gauge_needs.place, [=](const WidgetHead& place, Drawable target) {
                XArcGauge gauge = make_arc_gauge(place);
                gauge.value = value;
                gauge.caption = caption;
                draw_whole(gauge, target);
            }};
}

// A grid of `cores` cells, every history filled with `value` (stored as
// pushed, so out-of-range values land in the record unclamped).
BoundsCase grid_case(const char* name, int cores, double value, std::string title = "CPU cores") {
    return {name, core_grid_needs.place, [=](const WidgetHead& place, Drawable target) {
                XCoreGrid grid = make_core_grid(place);
                grid.title = title;
                grid.set_core_count(cores);
                // These pushes give the histories their length. The 100.0 does not last: the next
                // two statements overwrite each history, at the size it has reached, and the
                // current values.
                for (int k = 0; k < grid.history_length; ++k)
                    grid.push_samples(std::vector<double>(cores, 100.0));
                for (auto& history : grid.core_history) history.assign(history.size(), value);
                // The current values are held apart from the histories, so they need the same
                // figure or the grid would mix 100 with the value under test.
                grid.core_value.assign(cores, value);
                draw_whole(grid, target);
            }};
}

// The dashboard's graph of the total over `values`; `extra` more series
// with long names and the same values.
BoundsCase graph_case(const char* name, std::vector<double> values, int extra = 0) {
    return {name, history_graph_needs.place, [=](const WidgetHead& place, Drawable target) {
                XHistoryGraph graph = total_cpu_graph(place);
                graph.series[0].values = values;
                for (int i = 0; i < extra; ++i) {
                    graph.add_series(std::string(60, 'S'), Rgb{0, 100, 200});
                    // The series just added is the last one, so back() reaches it. It gets the
                    // same points as the first series and lies right over it.
                    graph.series.back().values = values;
                }
                draw_whole(graph, target);
            }};
}

// A widget as set up, but hidden.
template <typename Widget>
BoundsCase hidden_case(const char* name, const WidgetRect& rect,
                       Widget (*make)(const WidgetHead&)) {
    // Widget is deduced from the maker's return type. The badge can't come this way, since its
    // maker also takes two paths; badge_case has a visible flag instead.
    return {name, rect,
            [make](const WidgetHead& place, Drawable target) {
                Widget widget = make(place);
                widget.visible = false;
                draw_whole(widget, target);
            },
            false, true};
}

std::vector<double> wave(double low, double high) {
    std::vector<double> values;
    // Even places get low and odd ones high, so wave(10, 90) is 10, 90, 10, 90 and so on, the
    // steepest line between the two. With NaN as low, every other point is missing.
    for (int k = 0; k < 120; ++k) values.push_back(k % 2 == 0 ? low : high);
    return values;
}

// The cases of ordinary use first, then absurd figures that would run over
// the neighbours, then hidden widgets, which draw nothing at all.
std::vector<BoundsCase> bounds_cases() {
    const std::string long_title(200, 'T');
    return {
        badge_case("badge with the sample figures", 2.09, 224460, 8),
        badge_case("badge at rest", 0.0, 0, 1),
        bar_case("bar at 63", 63),
        bar_case("bar full", 100),
        bar_case("bar empty", 0),
        gauge_case("gauge at 63", 63),
        gauge_case("gauge at 95", 95),
        gauge_case("gauge at 0", 0),
        grid_case("grid of 8", 8, 37),
        grid_case("grid of 64", 64, 85),
        graph_case("graph of the total", wave(10, 90)),
        graph_case("graph with two series", wave(0, 100), 1),

        badge_case("badge with load 1e300", huge, INT32_MAX, 1024),
        badge_case("badge with load -1e300", -huge, INT32_MIN, INT32_MAX),
        badge_case("badge with load NaN", nan_value, INT32_MAX, 1),
        bar_case("bar far above its maximum", huge),
        bar_case("bar far below zero", -huge),
        bar_case("bar with a tiny maximum", 100, "Total CPU", 1e-300),
        bar_case("bar with a title wider than the bar", 63, long_title),
        gauge_case("gauge at 1e300", huge),
        gauge_case("gauge at -1e300", -huge),
        gauge_case("gauge at NaN", nan_value),
        gauge_case("gauge with a long caption", 63, long_title),
        grid_case("grid of 1024", 1024, 100),
        grid_case("grid of 1024 with long labels", 1024, -huge, long_title),
        grid_case("grid of 1024 above its scale", 1024, huge),
        graph_case("graph far above its scale", wave(huge, 1e6)),
        graph_case("graph far below its scale", wave(-huge, -1e6)),
        graph_case("graph with NaN values", wave(nan_value, 150)),
        graph_case("graph with a legend taller than itself", wave(-1e6, 1e6), 12),

        badge_case("hidden badge", huge, 0, 1, false),
        hidden_case("hidden bar", usage_bar_needs.place, make_usage_bar),
        hidden_case("hidden grid", core_grid_needs.place, make_core_grid),
        hidden_case("hidden gauge", arc_gauge_needs.place, make_arc_gauge),
        hidden_case("hidden graph", history_graph_needs.place, make_history_graph),
    };
}

class DrawingBounds : public WidgetWindow {
  protected:
    void SetUp() override {
        // Cleared before the base set-up, so that a value inherited from the shell can't sway the
        // look, which the tests check through rounding_active.
        unsetenv("PANELKIT_ROUNDED");
        WidgetWindow::SetUp();
    }
    void TearDown() override {
        // check_every_case leaves its last scale in force, 1.5 in the larger-scales test. Without
        // this reset the next test would start from it.
        scale_look(1.0);
        WidgetWindow::TearDown();
    }

    // Sets the foreground of gc_ but never its clip, so a clip left behind by a widget would cut
    // this fill short. The marker check depends on that. By default it covers the whole window.
    void fill(Drawable target, Rgb rgb, int x = 0, int y = 0, int w = width, int h = height) {
        XSetForeground(display_, gc_, alloc_rgb(display_, screen_, rgb));
        XFillRectangle(display_, target, gc_, x, y, w, h);
    }

    const Style& default_style() const { return styles_->styles[styles_->default_index]; }

    std::vector<PixelBox> bounds_of(const BoundsCase& bounds_case) {
        // With no boxes to excuse it, any pixel a hidden widget changes counts as stray.
        if (bounds_case.hidden) return {};
        return widget_bounds(bounds_case.rect, default_style(), bounds_case.badge);
    }

    // Each case over the sentinel; then a fill in the window's corner, away
    // from every widget, shows that the draw left the shared GC unclipped.
    // At a scale the widgets keep their rectangles, which cramps everything
    // they draw inside them.
    void check_every_case(const char* look, double scale = 1.0) {
        scale_look(scale);
        for (const BoundsCase& bounds_case : bounds_cases()) {
            SCOPED_TRACE(std::string(look) + " at scale " + std::to_string(scale) + ": " +
                         bounds_case.name);
            fill(window_, sentinel);
            WidgetHead head = place(bounds_case.rect);
            // The look's scale and the head's are separate settings. Both are set to the same
            // figure, so the widget and the look it draws with agree.
            head.scale = scale;
            bounds_case.draw(head, window_);
            const StrayPixels stray =
                stray_pixels(*capture(), width, height, bounds_of(bounds_case), sentinel);
            // EXPECT, not ASSERT, so one failing case doesn't keep the later ones from running.
            EXPECT_EQ(stray.count, 0) << stray;

            const Rgb marker{1, 2, 3};
            fill(window_, marker, width - 4, height - 4, 4, 4);
            // The fill is 4 by 4, so all 16 pixels must show the marker; fewer mean that part of
            // it was clipped away. The next case's sentinel fill wipes it out.
            EXPECT_EQ(capture()->count(marker, width - 4, height - 4, 4, 4), 16)
                << "the GC was left clipped";
        }
    }
};

}  // namespace

TEST_F(DrawingBounds, NothingOutsideTheRectangleAndTheShadowInThePlainLook) {
    // Guards the premise: with rounding on, this test would only repeat the one on cards.
    ASSERT_FALSE(rounding_active());
    check_every_case("plain");
}

TEST_F(DrawingBounds, NothingOutsideTheRectangleAndTheShadowOnCards) {
    use_theme("github-dark");
    ASSERT_TRUE(rounding_active());
    check_every_case("github-dark");
}

TEST_F(DrawingBounds, NothingOutsideTheRectangleAndTheShadowAtLargerScales) {
    // The plain pass has to come first, because the theme chosen next stays in force for the rest
    // of the test.
    check_every_case("plain", 2.0);
    use_theme("github-dark");
    check_every_case("github-dark", 2.0);
    check_every_case("github-dark", 1.5);
}

// The target takes the whole widget and the window nothing; cards compose
// over the pixmap's own contents.
TEST_F(DrawingBounds, AWidgetDrawsTheSamePixelsIntoAPixmapAsIntoItsWindow) {
    for (const char* theme : {"", "github-light"}) {
        // The empty name stands for no theme and runs first, since nothing here goes back to the
        // plain look once a theme is set.
        if (*theme != '\0') use_theme(theme);
        const Rgb background =
            current_theme != nullptr ? to_rgb(current_theme->background) : Rgb{255, 255, 255};
        // Has the window's size and depth, so the same coordinates and the same GC serve both
        // targets and their pixel values can be compared directly.
        const Pixmap pixmap =
            XCreatePixmap(display_, window_, width, height, DefaultDepth(display_, screen_));
        for (const BoundsCase& bounds_case : bounds_cases()) {
            // A hidden widget would only compare one bare background with another.
            if (bounds_case.hidden) continue;
            SCOPED_TRACE(std::string(theme) + ": " + bounds_case.name);
            fill(window_, background);
            bounds_case.draw(place(bounds_case.rect), window_);
            // Waits until the server has carried out the drawing before the pixels are read; False
            // keeps queued events.
            XSync(display_, False);
            const std::vector<unsigned long> in_window =
                pixel_values(display_, window_, width, height);

            fill(pixmap, background);
            // The window's pixels are already saved in in_window, so it can now be painted over to
            // catch anything drawn there by mistake.
            fill(window_, sentinel);
            bounds_case.draw(place(bounds_case.rect), pixmap);
            // Every pixel must still be the sentinel, the widget's own rectangle included, since
            // this draw was aimed at the pixmap.
            EXPECT_EQ(capture()->count(sentinel, 0, 0, width, height), width * height)
                << "drawn into the window";
            EXPECT_EQ(
                pixel_differences(pixel_values(display_, pixmap, width, height), in_window, width),
                "");
        }
        XFreePixmap(display_, pixmap);
    }
}
