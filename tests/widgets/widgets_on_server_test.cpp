// The badge, the usage bar and the gauge drawn on a real server, read back
// pixel by pixel at places whose colour follows from the record alone.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "kit/colors.hpp"
#include "kit/look.hpp"
#include "kit/style_setup.hpp"
#include "kit/styles.hpp"
#include "kit/theme_colors.hpp"
#include "tests/support/pixels.hpp"
#include "tests/support/shared_server.hpp"
#include "tests/support/style_registry.hpp"
#include "tests/support/whole_widget.hpp"
#include "tests/support/x_client.hpp"
#include "widgets/arc_gauge_layout.hpp"
#include "widgets/dashboard_layout.hpp"
#include "widgets/load_badge.hpp"
#include "widgets/usage_bar_layout.hpp"

namespace {

// The badge and the gauge share green and red but have an amber each, so a check on amber has to
// name the right one.
constexpr Rgb white{255, 255, 255};
constexpr Rgb green{0, 170, 70};
constexpr Rgb badge_amber{200, 170, 0};
constexpr Rgb gauge_amber{220, 180, 0};
constexpr Rgb red{210, 40, 30};

std::string fixture(const std::string& name) {
    return std::string(TEST_FIXTURES) + "/load/" + name;
}

// The colour of card row `row` of `height` rows, between its top and bottom.
Rgb gradient_row(Rgb top, Rgb bottom, int row, int height) {
    // The first row is exactly the top colour and the last exactly the bottom one, hence height -
    // 1. The height must be at least 2, or this divides by zero.
    double t = std::clamp(static_cast<double>(row) / (height - 1), 0.0, 1.0);
    auto channel = [t](int from, int to) {
        return static_cast<int>(std::lround(from + (to - from) * t));
    };
    return Rgb{channel(top.red, bottom.red), channel(top.green, bottom.green),
               channel(top.blue, bottom.blue)};
}

// A card's outermost covered pixels: half way from the row colour to the border.
Rgb card_edge(Rgb row, Rgb border) {
    return mix_rgb(row, border, 0.5);
}

struct Point {
    int x;
    int y;
};

// The pixel on the gauge's circle at a fraction of the scale.
Point on_arc(const ArcGaugeGeometry& geometry, double fraction) {
    // Fraction 0 is the left end of the half circle, 0.5 its top and 1 its right end. The sine is
    // subtracted below because window rows count downwards.
    const double angle = (1.0 - fraction) * M_PI;
    return Point{static_cast<int>(std::lround(geometry.cx + geometry.radius * std::cos(angle))),
                 static_cast<int>(std::lround(geometry.cy - geometry.radius * std::sin(angle)))};
}

// Each test opens its own window on the shared connection. open_window must come before any widget
// is made or pixel read, since it sets the theme, the look, the window and the style registry that
// the helpers use.
class WidgetsOnServer : public testing::Test {
  protected:
    void SetUp() override {
        // A value inherited from the environment, or left by a test that stopped at an ASSERT,
        // would otherwise decide the look of the next test.
        unsetenv("PANELKIT_ROUNDED");
        display_ = shared_display();
        screen_ = DefaultScreen(display_);
    }

    void TearDown() override {
        // The look and the theme are global, so they are put back for whatever test runs next in
        // the process.
        current_look() = Look{};
        current_theme = nullptr;
        // Zero means the test never got as far as opening a window. The connection is shared and
        // stays open.
        if (window_ != 0) XDestroyWindow(display_, window_);
        XSync(display_, False);
    }

    // A mapped 1024 x 768 window in the theme's background, with the
    // dashboard's style registry.
    void open_window(const char* theme_name) {
        const Theme* theme = theme_name != nullptr ? find_theme(theme_name) : nullptr;
        // The theme and its look are set before the style registry is made and before any widget
        // is built, so that all of them see the same choice.
        current_theme = theme;
        apply_theme_look(theme);
        // This background is what XClearWindow restores and what shows outside a card's rounded
        // corners.
        const unsigned long background =
            theme != nullptr ? alloc_rgb(display_, screen_, to_rgb(theme->background))
                             : WhitePixel(display_, screen_);
        window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen_), 0, 0, 1024, 768, 0,
                                      BlackPixel(display_, screen_), background);
        // Events are selected before mapping, or the first Expose could pass unseen and the wait
        // below would never end. ButtonPressMask serves the test that clicks.
        XSelectInput(display_, window_, ExposureMask | ButtonPressMask);
        XMapWindow(display_, window_);
        XEvent event;
        // Waits until the window is on screen, because what is drawn into an unmapped window is
        // lost.
        XWindowEvent(display_, window_, ExposureMask, &event);
        styles_ = make_style_registry(display_, window_);
    }

    // Reads the style registry, so it is of use only after open_window.
    WidgetHead place(const WidgetRect& rect) { return widget_place(styles_, rect); }

    XLoadBadge badge(double load1, int cores) {
        // The paths point into the fixtures, so the badge does not depend on the load of the
        // machine running the test. The two figures that decide the level are then overwritten.
        // The temporary strings last until the call returns, no longer.
        XLoadBadge badge = make_load_badge(place(load_badge_needs.place),
                                           fixture("missing").c_str(), fixture("missing").c_str());
        badge.load1 = load1;
        badge.cores = cores;
        return badge;
    }

    XUsageBar bar(double value) {
        XUsageBar bar = make_usage_bar(place(usage_bar_needs.place));
        bar.title = "Total CPU";
        bar.value = value;
        return bar;
    }

    XArcGauge gauge(double value) {
        XArcGauge gauge = make_arc_gauge(place(arc_gauge_needs.place));
        gauge.value = value;
        return gauge;
    }

    Rgb at(int x, int y) { return pixel_rgb(display_, window_, x, y); }
    Rgb at(Point point) { return at(point.x, point.y); }

    int count(const Rect& area, Rgb rgb) {
        return count_rgb(display_, window_, area.x, area.y, area.width, area.height, rgb);
    }

    void screenshot(const std::string& name) {
        // The screenshot is given the display's name, not this connection, so drawing requests
        // still queued here must reach the server first.
        XSync(display_, False);
        const char* display_name = DisplayString(display_);
        EXPECT_TRUE(save_screenshot(display_name, window_, name)) << name;
    }

    // The track's place depends on the width of the title and the percentage, so it is measured
    // with the server's font at the bar's own size. The fallback metrics could put it some pixels
    // off.
    UsageBarLayout bar_layout(const XUsageBar& bar) {
        const Style style = lookup_style(styles_, bar.style_name);
        return usage_bar_layout(
            bar,
            text_metrics(widget_font(display_, style, usage_bar_geometry(bar).font_size, true)));
    }

    Display* display_ = nullptr;
    int screen_ = 0;
    Window window_ = 0;
    StyleRegistry styles_;
};

TEST_F(WidgetsOnServer, PlainLookWithoutTheme) {
    open_window(nullptr);
    // Every colour below assumes the square look, so there is no point in going on without it.
    ASSERT_FALSE(rounding_active());
    // 2.09 on one processor puts the badge at its red level.
    const XLoadBadge load = badge(2.09, 1);
    const XUsageBar usage = bar(63);
    const XArcGauge arc = gauge(95);
    draw_whole(load);
    draw_whole(usage);
    draw_whole(arc);
    screenshot("widgets_plain.png");

    const Rgb frame{60, 60, 60};
    // Badge: white square panel, full-height level bar, outline in the frame colour.
    EXPECT_EQ(at(60, 62), white);
    // The level bar fills the columns up to 23 and reaches row 99, just above the bottom outline
    // at 100. Column 24 is panel again.
    EXPECT_EQ(at(19, 58), red);
    EXPECT_EQ(at(23, 99), red);
    EXPECT_EQ(at(24, 58), white);
    // The middle of each side. The outline lies on x2 and y2 themselves, so it reaches one pixel
    // past the rectangle's width and height.
    for (Point edge : {Point{176, 16}, Point{336, 58}, Point{176, 100}, Point{16, 58}})
        EXPECT_EQ(at(edge), frame) << edge.x << ", " << edge.y;
    // Where a glyph's pixels fall depends on the font, so texts are only looked for: at least one
    // pixel of the exact colour in the band where they belong.
    EXPECT_GT(count(Rect{32, 16, 120, 20}, Rgb{20, 20, 20}), 0) << "title";
    EXPECT_GT(count(Rect{60, 40, 220, 17}, red), 0) << "values in the level colour";
    EXPECT_GT(count(Rect{60, 58, 220, 16}, Rgb{100, 100, 100}), 0) << "labels in grey";
    EXPECT_GT(count(Rect{250, 18, 80, 16}, Rgb{20, 20, 20}), 0) << "processor count";
    EXPECT_GT(count(Rect{100, 78, 120, 14}, Rgb{20, 20, 20}), 0) << "uptime line";

    // Bar: white panel, the track, the segments, both outlines.
    const UsageBarLayout layout = bar_layout(usage);
    const Rect& track = layout.track;
    const int middle = track.y + track.height / 2;
    EXPECT_EQ(at(354, 18), white);
    // The middle of a segment at half the track's height keeps clear of the track's outline.
    for (const BarSegment& segment : usage_bar_segments(track, usage.value, usage.max_value))
        EXPECT_EQ(at(segment.rect.x + segment.rect.width / 2, middle), segment.rgb)
            << "segment at " << segment.rect.x;
    // Cut to whole pixels as the fill itself is. Two pixels further on, the bare track must show.
    const int filled = static_cast<int>(track.width * 0.63);
    EXPECT_EQ(at(track.x + filled + 2, middle), (Rgb{230, 230, 230}));
    // The first segment starts in this same column, so muted grey here shows that the outline lies
    // over the fill.
    EXPECT_EQ(at(track.x, middle), (Rgb{150, 150, 150}));
    EXPECT_EQ(at(track.x + track.width, middle), (Rgb{150, 150, 150}));
    EXPECT_EQ(at(track.x + 5, track.y), (Rgb{150, 150, 150}));
    for (Point edge : {Point{352, 58}, Point{1008, 58}, Point{680, 16}, Point{680, 100}})
        EXPECT_EQ(at(edge), frame) << edge.x << ", " << edge.y;
    // From the title's start at 360 to 8 pixels short of the track, which keeps the track's
    // outline out of the count.
    EXPECT_GT(count(Rect{360, track.y, track.x - 368, track.height}, Rgb{20, 20, 20}), 0)
        << "title";
    EXPECT_GT(count(Rect{layout.percent_x, track.y, 1000 - layout.percent_x, track.height},
                    Rgb{20, 20, 20}),
              0)
        << "percentage";

    // Gauge at 95: green, amber and red bands, the track beyond, a red percentage.
    const ArcGaugeGeometry geometry = arc_gauge_geometry(arc);
    // The sample points keep away from the changes of colour. At 95, fraction 0.93 is still inside
    // the red band and 0.98 already beyond the fill.
    EXPECT_EQ(at(on_arc(geometry, 0.05)), green);
    EXPECT_EQ(at(on_arc(geometry, 0.35)), green);
    EXPECT_EQ(at(on_arc(geometry, 0.8)), gauge_amber);
    EXPECT_EQ(at(on_arc(geometry, 0.93)), red);
    EXPECT_EQ(at(on_arc(geometry, 0.98)), (Rgb{230, 230, 230}));
    EXPECT_EQ(at(676, 412), white);
    for (Point edge : {Point{672, 266}, Point{1008, 266}, Point{840, 116}, Point{840, 416}})
        EXPECT_EQ(at(edge), frame) << edge.x << ", " << edge.y;
    const Rect percent{geometry.cx - 60, geometry.value_baseline - 30, 120, 32};
    EXPECT_GT(count(percent, red), 0);
    // The percentage is drawn in the level's colour alone, although the arc above it also shows
    // green and amber.
    EXPECT_EQ(count(percent, green), 0);
    // The scale ends under the arc's ends and the caption under the
    // percentage, all in grey.
    const Rgb grey{100, 100, 100};
    // The box starts 14 rows above the baseline and is 16 high, so it takes in the digits and a
    // row below them.
    const int scale_top = geometry.scale_baseline - 14;
    const int left_end = geometry.cx - geometry.radius;
    const int right_end = geometry.cx + geometry.radius;
    EXPECT_GT(count(Rect{left_end - 6, scale_top, 16, 16}, grey), 0) << "0";
    EXPECT_GT(count(Rect{right_end - 30, scale_top, 36, 16}, grey), 0) << "100";
    EXPECT_GT(count(Rect{geometry.cx - 40, geometry.value_baseline + 6, 80, 20}, grey), 0)
        << "caption";
}

TEST_F(WidgetsOnServer, RoundedCardsWithDarkTheme) {
    open_window("github-dark");
    ASSERT_TRUE(rounding_active());
    const Theme& theme = *current_theme;
    // 2.09 on two processors is 1.045 each, which is amber where the same load on one processor is
    // red.
    const XLoadBadge load = badge(2.09, 2);
    const XUsageBar usage = bar(63);
    const XArcGauge arc = gauge(63);
    draw_whole(load);
    draw_whole(usage);
    draw_whole(arc);
    screenshot("widgets_dark.png");

    const Rgb muted = to_rgb(theme.muted);  // the "default" style's frame colour
    const Rgb panel = to_rgb(theme.panel);
    const Rgb background = to_rgb(theme.background);

    // Badge: a card in the panel colour with the look's gradient; the
    // rounded level strip; no square outline.
    const Rgb badge_top = mix_rgb(panel, white, 0.07);
    const Rgb badge_bottom = mix_rgb(panel, Rgb{0, 0, 0}, 0.05);
    // The card starts at row 16 and is 84 high, so window row 62 is card row 46.
    EXPECT_EQ(at(60, 62), gradient_row(badge_top, badge_bottom, 46, 84));
    EXPECT_EQ(at(19, 58), gradient_row(badge_top, badge_bottom, 42, 84)) << "no square level bar";
    EXPECT_EQ(at(176, 16), card_edge(badge_top, muted));
    // The strip is 56 rows high and centred in the card, so it starts at row 30 and window row 58
    // is its row 28. It fades from the level colour lightened by 15% to the plain one.
    EXPECT_EQ(at(26, 58), gradient_row(mix_rgb(badge_amber, white, 0.15), badge_amber, 28, 56));
    EXPECT_EQ(at(16, 16), background) << "outside the rounded corner";
    EXPECT_GT(count(Rect{60, 40, 220, 17}, badge_amber), 0) << "values in the level colour";

    // Bar: the card takes the theme's background (30,34,39 to 12,16,22).
    const Rgb bar_top{30, 34, 39};
    const Rgb bar_bottom{12, 16, 22};
    // Row 42 of 84 lies at 42/83 = 0.506 of the way down, which gives (21, 25, 30).
    EXPECT_EQ(at(356, 58), gradient_row(bar_top, bar_bottom, 42, 84));
    EXPECT_EQ(at(680, 16), (Rgb{85, 91, 99})) << "card edge, not an outline";
    const UsageBarLayout layout = bar_layout(usage);
    const Rect& track = layout.track;
    const int middle = track.y + track.height / 2;
    for (const BarSegment& segment : usage_bar_segments(track, usage.value, usage.max_value))
        EXPECT_EQ(at(segment.rect.x + segment.rect.width / 2, middle), segment.rgb)
            << "segment at " << segment.rect.x;
    const int filled = static_cast<int>(track.width * 0.63);
    EXPECT_EQ(at(track.x + filled + 2, middle), panel);
    EXPECT_EQ(at(track.x, middle), muted);
    EXPECT_EQ(at(track.x + track.width, middle), muted);

    // Gauge at 63: only the green band on the track.
    const ArcGaugeGeometry geometry = arc_gauge_geometry(arc);
    // The gauge's card runs from row 116 to 416, so window row 266 is row 150 of 300.
    EXPECT_EQ(at(676, 266), gradient_row(bar_top, bar_bottom, 150, 300));
    EXPECT_EQ(at(840, 116), card_edge(bar_top, muted));
    EXPECT_EQ(at(on_arc(geometry, 0.05)), green);
    // Just below and just above the value of 0.63: the band must end between these two points.
    EXPECT_EQ(at(on_arc(geometry, 0.6)), green);
    EXPECT_EQ(at(on_arc(geometry, 0.66)), panel);
    EXPECT_EQ(at(on_arc(geometry, 0.8)), panel);
    const Rect percent{geometry.cx - 60, geometry.value_baseline - 30, 120, 32};
    EXPECT_GT(count(percent, green), 0);
}

TEST_F(WidgetsOnServer, SquareLookWhenRoundingIsVetoed) {
    // Set before open_window, so that the veto is in place when the look is applied. The theme is
    // the one that rounds its cards in the test before.
    setenv("PANELKIT_ROUNDED", "off", 1);
    open_window("github-dark");
    ASSERT_FALSE(rounding_active());
    const XLoadBadge load = badge(0.2, 1);
    draw_whole(load);
    const XArcGauge arc = gauge(63);
    draw_whole(arc);
    const Rgb muted = to_rgb(current_theme->muted);
    // The panel is one flat colour here, with no gradient to allow for.
    EXPECT_EQ(at(60, 62), to_rgb(current_theme->panel));
    EXPECT_EQ(at(19, 58), green);
    EXPECT_EQ(at(176, 16), muted);
    // A square outline covers the corner pixel, where a rounded card leaves the window's
    // background.
    EXPECT_EQ(at(16, 16), muted);
    EXPECT_EQ(at(676, 266), to_rgb(current_theme->background));
    EXPECT_EQ(at(672, 266), muted);
    unsetenv("PANELKIT_ROUNDED");
}

TEST_F(WidgetsOnServer, HiddenWidgetsDrawNothing) {
    open_window(nullptr);
    XLoadBadge load = badge(2.09, 1);
    XUsageBar usage = bar(63);
    XArcGauge arc = gauge(95);
    // The window is white and so are the plain panels, so it is the frames, texts, bars and arc
    // that would lower the count of white pixels.
    load.visible = usage.visible = arc.visible = false;
    draw_whole(load);
    draw_whole(usage);
    draw_whole(arc);
    // Each rectangle, its outline's right and bottom edges included.
    for (const WidgetRect& rect :
         {load_badge_needs.place, usage_bar_needs.place, arc_gauge_needs.place}) {
        const Rect area = rect_of(rect);
        EXPECT_EQ(count(area, white), area.width * area.height) << "at " << rect.x1;
    }
}

TEST_F(WidgetsOnServer, PressOnTheBadgeRefreshesAndAsksForARedraw) {
    open_window("github-dark");
    XLoadBadge load = badge(2.09, 1);  // the sample figures: red
    XUsageBar usage = bar(63);
    XArcGauge arc = gauge(63);
    // What the dashboard's frame does with these three widgets.
    auto redraw = [&] {
        // Each frame starts from the bare background, so nothing of the one before shows through.
        XClearWindow(display_, window_);
        draw_whole(load);
        draw_whole(usage);
        draw_whole(arc);
    };
    redraw();

    // The strip's middle column shows the level colour's gradient.
    auto strip = [](Rgb level) { return gradient_row(mix_rgb(level, white, 0.15), level, 28, 56); };
    ASSERT_EQ(at(26, 58), strip(red));

    // Named strings, because every press takes their c_str() again.
    const std::string loadavg = fixture("loadavg");
    const std::string uptime = fixture("uptime");
    // The caller redraws as soon as the press reports a hit.
    auto press = [&](int x, int y, unsigned int button) {
        // A real click goes through the server, and the wait takes its ButtonPress off the queue,
        // so the badge gets the event a running program would. Each call must produce one press,
        // or the wait blocks.
        click(display_, window_, x, y, button);
        XEvent event;
        XWindowEvent(display_, window_, ButtonPressMask, &event);
        const bool hit = load.handle_press(event.xbutton, loadavg.c_str(), uptime.c_str());
        if (hit) redraw();
        return hit;
    };

    // The badge's centre, so only the button can be the reason for the refusal.
    EXPECT_FALSE(press(176, 58, Button3));
    EXPECT_FALSE(press(176, 58, Button2));
    EXPECT_FALSE(press(19, 19, Button1));  // in the cut-off corner
    EXPECT_DOUBLE_EQ(load.load1, 2.09);
    // A miss does not redraw, so this is still the first frame's strip. The check of load1 above
    // shows that the figure was left alone too.
    EXPECT_EQ(at(26, 58), strip(red));

    // The same row as the refused press but 15 pixels further right, past the corner's curve.
    EXPECT_TRUE(press(34, 19, Button1));
    EXPECT_DOUBLE_EQ(load.load1, 0.52);
    EXPECT_DOUBLE_EQ(load.load5, 0.58);
    EXPECT_DOUBLE_EQ(load.load15, 0.59);
    // 2 days, 14 hours and 21 minutes: 172800 + 50400 + 1260 seconds.
    EXPECT_EQ(load.uptime_seconds, 224460);
    // 0.52 on one processor is green.
    EXPECT_EQ(at(26, 58), strip(green));
    // The figures change colour along with the strip, in the same band where the plain look showed
    // them in red.
    EXPECT_GT(count(Rect{60, 40, 220, 17}, green), 0);
}

}  // namespace
