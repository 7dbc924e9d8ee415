// A sixth widget joins the dashboard through the widget table alone: a
// record with a draw, a font face and a feed, and one entry beside the
// five. It is laid out, steps aside in a small window, has its font loaded
// ahead of the frame, takes its part of a sample, and is drawn, whole and
// then again where it changed.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <vector>

#include "app/dashboard_widgets.hpp"
#include "app/font_wishes.hpp"
#include "app/sampling.hpp"
#include "kit/fonts.hpp"
#include "kit/look.hpp"
#include "kit/styles.hpp"
#include "options/render_mode.hpp"
#include "tests/support/dashboard_scene.hpp"
#include "tests/support/placed_widgets.hpp"
#include "tests/support/selected_look.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"
#include "widgets/widget_frame.hpp"

namespace {

// A strip of the last sample's mean: a bar across a plain panel, with a
// label in a font of its own size.
struct XTestStrip : WidgetHead {
    double value = 0.0;
    Rgb bar_rgb{200, 0, 200};
    Rgb panel_rgb{240, 240, 240};

    void draw(DisplayList& list) const;
};

// Inset so far that a card's rim never meets the bar.
constexpr int bar_inset = 12;
constexpr int label_size = 37;  // a size none of the five asks for

void XTestStrip::draw(DisplayList& list) const {
    if (!visible) return;
    const Style style = widget_style(*this);
    const bool card = add_widget_panel(list, *this, style, panel_rgb);
    const int length = static_cast<int>((x2 - x1 - 2 * bar_inset) * value / 100.0);
    if (length > 0)
        add_fill(list, widget_pixel(*this, bar_rgb),
                 Rect{x1 + bar_inset, y1 + bar_inset, length, y2 - y1 - 2 * bar_inset});
    add_text(list, widget_pixel(*this, Rgb{0, 0, 0}),
             widget_font(display, style, label_size, false), x1 + bar_inset, y2 - 2, "MHz");
    add_widget_outline(list, *this, style, card);
}

void fit_fonts(const XTestStrip&, const FontSource& fonts) {
    fonts(label_size, false);
}

void feed(XTestStrip& strip, const CpuSample& sample, bool) {
    strip.value = sample.mean;
}

// The graph gives up the right of the bottom row to the strip, which steps
// aside with it.
constexpr WidgetRect graph_place{16, 432, 656, 752};
constexpr LayoutNeeds strip_needs{{672, 432, 1008, 752}, {96, 80}, 1};

CpuSample sample_of(double mean) {
    return CpuSample{{mean}, mean};
}

}  // namespace

TEST(WidgetTable, ASixthWidgetIsLaidOutFittedFedRecordedAndDrawn) {
    Xvfb server;
    Display* display = server.open();
    const SelectedLook selected(nullptr);
    render_mode() = RenderMode::dirty;
    DashboardScene scene(display, nullptr, 101, 0);
    XTestStrip strip;
    static_cast<WidgetHead&>(strip) = widget_place(scene.styles, strip_needs.place);
    std::vector<DashboardWidget> table = widget_table(scene.widgets);
    EXPECT_EQ(layout_needs(table), five_widget_needs());
    table[4].needs.place = graph_place;
    table.push_back(widget_entry(strip, strip_needs));

    // Laid out: at the default size every widget at its own place; in
    // a small window the strip steps aside with the graph.
    const DashboardLayout layout =
        dashboard_layout_for(layout_needs(table), default_window_size, 1.0);
    ASSERT_EQ(layout.size(), 6u);
    EXPECT_EQ(layout[4], graph_place);
    EXPECT_EQ(layout[5], strip_needs.place);
    const DashboardLayout small = dashboard_layout_for(layout_needs(table), {300, 200}, 1.0);
    EXPECT_FALSE(laid_out(small[4]));
    EXPECT_FALSE(laid_out(small[5]));
    EXPECT_TRUE(laid_out(small[0]));
    EXPECT_TRUE(place_widgets(table, small));
    EXPECT_FALSE(strip.visible);
    EXPECT_TRUE(place_widgets(table, layout));
    EXPECT_FALSE(place_widgets(table, layout));
    EXPECT_TRUE(strip.visible);
    EXPECT_EQ(widget_places(table), layout);

    // Fitted: its font is loaded ahead of the frame with the others'.
    EXPECT_FALSE(fixed_font_cached(label_size, false));
    prefetch_dashboard_fonts(display, table);
    EXPECT_TRUE(fixed_font_cached(label_size, false));

    // Fed with the others, then drawn whole.
    feed_widgets(table, sample_of(100.0), true);
    EXPECT_EQ(strip.value, 100.0);
    EXPECT_EQ(scene.widgets.arc_gauge.value, 100.0);
    Dashboard dashboard =
        dashboard_of(scene.display, scene.window, scene.shown, table, scene.background);
    redraw(dashboard);
    const int row = (strip.y1 + strip.y2) / 2;
    const int far_end = strip.x2 - bar_inset - 2;   // the bar's at 100, bare at 20
    const int near_end = strip.x1 + bar_inset + 2;  // the bar's at both
    const int rim = strip.x2 - bar_inset / 2;       // never the bar's
    EXPECT_EQ(pixel_rgb(display, scene.window, far_end, row), strip.bar_rgb);
    EXPECT_EQ(pixel_rgb(display, scene.window, near_end, row), strip.bar_rgb);
    const Rgb panel = pixel_rgb(display, scene.window, rim, row);
    EXPECT_NE(panel, strip.bar_rgb);

    // A lower figure is drawn again where the bar shrank: the panel
    // shows there again, the bar stays where it was.
    feed_widgets(table, sample_of(20.0), false);
    redraw(dashboard);
    EXPECT_EQ(pixel_rgb(display, scene.window, far_end, row), panel);
    EXPECT_EQ(pixel_rgb(display, scene.window, near_end, row), strip.bar_rgb);

    // Stepped aside, it is hidden and its place drawn over.
    place_widgets(table, small);
    redraw(dashboard);
    EXPECT_NE(pixel_rgb(display, scene.window, near_end, row), strip.bar_rgb);
    close_display(display);
}

// A window that starts too small for the grid, the gauge and the graph shows
// the badge and the bar alone: the widgets set up stepped aside are hidden
// from the first frame, not drawn at their places in the default window.
TEST(WidgetTable, WidgetsSteppedAsideAtStartAreHidden) {
    Xvfb server;
    Display* display = server.open();
    const SelectedLook selected(nullptr);
    const WindowSize size{200, 150};
    DashboardScene scene(display, nullptr, 101, 0, size);
    const DashboardWidgets& widgets = scene.widgets;
    EXPECT_TRUE(widgets.load_badge.visible);
    EXPECT_TRUE(widgets.usage_bar.visible);
    EXPECT_FALSE(widgets.core_grid.visible);
    EXPECT_FALSE(widgets.arc_gauge.visible);
    EXPECT_FALSE(widgets.history_graph.visible);
    Dashboard dashboard = scene.dashboard_on(scene.window);
    redraw(dashboard);
    // Below the bar, where the grid's place in the default window begins.
    const Rgb background = pixel_rgb(display, scene.window, 2, 2);
    const WidgetHead& bar = widgets.usage_bar;
    for (int x = 0; x < size.width; x += 7) {
        for (int y = bar.y2 + 1; y < size.height; ++y)
            ASSERT_EQ(pixel_rgb(display, scene.window, x, y), background) << x << ", " << y;
    }
    close_display(display);
}
