// The arc gauge's set-up, geometry, bands and text layout, without a server.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "kit/theme_colors.hpp"
#include "tests/support/placed_widgets.hpp"
#include "tests/support/scoped_theme.hpp"
#include "widgets/arc_gauge_layout.hpp"

namespace {

// Without a theme the gauge takes its own colours; with one, the background and the track follow
// the theme while the green stays as it was.
TEST(ArcGaugeSetup, NamesThresholdsAndColours) {
    {
        // The braces end this scope before the next theme is chosen, so the two ScopedTheme
        // objects never overlap.
        ScopedTheme no_theme(nullptr);
        const XArcGauge gauge = make_arc_gauge(WidgetHead{});
        EXPECT_EQ(gauge.kind, "XArcGauge");
        EXPECT_EQ(gauge.title, "CPU");
        EXPECT_EQ(gauge.caption, "load");
        EXPECT_DOUBLE_EQ(gauge.value, 0.0);
        EXPECT_DOUBLE_EQ(gauge.warn_at, 70.0);
        EXPECT_DOUBLE_EQ(gauge.crit_at, 90.0);
        EXPECT_EQ(gauge.bg_rgb, (Rgb{255, 255, 255}));
        EXPECT_EQ(gauge.track_rgb, (Rgb{230, 230, 230}));
        EXPECT_EQ(gauge.ok_rgb, (Rgb{0, 170, 70}));
        EXPECT_EQ(gauge.warn_rgb, (Rgb{220, 180, 0}));
        EXPECT_EQ(gauge.crit_rgb, (Rgb{210, 40, 30}));
    }
    const Theme* theme = find_theme("github-dark");
    ASSERT_NE(theme, nullptr);
    ScopedTheme selected(theme);
    const XArcGauge gauge = make_arc_gauge(WidgetHead{});
    EXPECT_EQ(gauge.bg_rgb, to_rgb(theme->background));
    EXPECT_EQ(gauge.track_rgb, to_rgb(theme->panel));
    EXPECT_EQ(gauge.ok_rgb, (Rgb{0, 170, 70}));
}

// The place is 336 wide and 300 high with its top at 116: half the width is 168, which gives the
// radius of 148, and the centre lies at 116 + 148 + 28 = 292.
TEST(ArcGaugeGeometry, SetUpRectangle) {
    const ArcGaugeGeometry geometry = arc_gauge_geometry(placed_gauge());
    EXPECT_EQ(geometry.cx, 840);
    EXPECT_EQ(geometry.radius, 148);  // half - 20, not h - 60 = 240
    EXPECT_EQ(geometry.cy, 292);
    EXPECT_EQ(geometry.cx - geometry.radius, 692);
    EXPECT_EQ(geometry.cy - geometry.radius, 144);
    EXPECT_EQ(geometry.scale_baseline, 308);
    EXPECT_EQ(geometry.value_baseline, 241);  // 292 - 51
    EXPECT_EQ(geometry.title_size, 11);
    EXPECT_EQ(geometry.value_size, 30);
    EXPECT_EQ(geometry.scale_size, 12);
}

TEST(ArcGaugeGeometry, RadiusBoundsAndFontLimits) {
    struct Case {
        int width, height;
        int radius, value_size, scale_size;
    };
    // The radius is the smaller of half the width less 20 and the height less 60, but at least 20.
    // For 336 x 100 that is min(148, 40) = 40; for 800 x 600, min(380, 540) = 380.
    for (const Case& c : {
             Case{336, 100, 40, 16, 11},   // limited by the height
             Case{40, 40, 20, 16, 11},     // never below 20
             Case{800, 300, 240, 48, 18},  // fonts at their upper limits
             // Twice the design's place each way: the limits grow with it.
             Case{800, 600, 380, 76, 30},
         }) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        XArcGauge gauge = placed_gauge();
        gauge.x2 = gauge.x1 + c.width;
        gauge.y2 = gauge.y1 + c.height;
        const ArcGaugeGeometry geometry = arc_gauge_geometry(gauge);
        EXPECT_EQ(geometry.radius, c.radius);
        EXPECT_EQ(geometry.cy, gauge.y1 + c.radius + 28);
        EXPECT_EQ(geometry.value_size, c.value_size);
        EXPECT_EQ(geometry.scale_size, c.scale_size);
    }
}

// X measures arc angles in 64ths of a degree, so the half circle is 180 * 64 = 11520. It runs from
// 11520 at the left end, fraction 0, down to 0 at the right; the result is cut to a whole number,
// not rounded.
TEST(ArcAngle, FractionsOfTheHalfCircleTruncated) {
    EXPECT_EQ(arc_angle(0.0), 11520);
    EXPECT_EQ(arc_angle(0.5), 5760);
    EXPECT_EQ(arc_angle(1.0), 0);
    EXPECT_EQ(arc_angle(0.63), 4262);  // 4262.4
    EXPECT_EQ(arc_angle(0.9), 1151);   // 1151.99..., not 1152
    EXPECT_EQ(arc_angle(0.7), 3456);
    EXPECT_EQ(arc_band_span(0.0, 1.0), (ArcSpan{0, 11520}));
}

// A full turn is 360 * 64 = 23040. A longer band is cut to one turn and measured back from its
// `from` end: 0.9 to 1e298 starts at 1151 - 23040 and spans 23040, so it closes at 1151.
TEST(ArcAngle, ABandBeyondAFullTurnIsAWholeRingEndingAtItsFixedEnd) {
    struct Case {
        double from;
        double to;
        ArcSpan span;
    };
    for (const Case& c : {
             Case{0.9, 1.5, {-5760, 6911}},    // a little past the scale: as computed
             Case{0.0, 2.0, {-11520, 23040}},  // exactly a full turn
             Case{0.9, 1e298, {1151 - 23040, 23040}},
             Case{0.0, -1e298, {11520, -23040}},  // 11520 + 23040, a turn nearer
             Case{1e298, 1e298, {-17408, 0}},     // the lowest int, whole turns nearer
         }) {
        const ArcSpan span = arc_band_span(c.from, c.to);
        EXPECT_EQ(span, c.span) << c.from << " to " << c.to;
        // The X protocol carries arc angles as signed 16-bit numbers; a start within 23040 either
        // way fits below their limit of 32767.
        EXPECT_LE(std::abs(span.start), 23040) << c.from << " to " << c.to;
    }
}

// The bands expected for one value, spans and colours paired by index, and the percentage's
// colour.
struct BandCase {
    double value;
    std::vector<ArcSpan> spans;
    std::vector<Rgb> colours;
    Rgb text;
};

// The percentage changes colour at a threshold itself, a band only past it: at 90 the text is red,
// yet the red band, which would be empty, is left out. At 0 the green band stays, with a span of
// 0.
TEST(ArcGaugeBands, BandsAndTextColourAtTheThresholds) {
    const Rgb green{0, 170, 70}, amber{220, 180, 0}, red{210, 40, 30};
    for (const BandCase& c : {
             BandCase{63, {{4262, 7258}}, {green}, green},
             BandCase{95, {{3456, 8064}, {1151, 2305}, {576, 575}}, {green, amber, red}, red},
             BandCase{90, {{3456, 8064}, {1151, 2305}}, {green, amber}, red},
             BandCase{70, {{3456, 8064}}, {green}, amber},
             BandCase{80, {{3456, 8064}, {2303, 1153}}, {green, amber}, amber},  // 2303.99...
             BandCase{0, {{11520, 0}}, {green}, green},
             BandCase{100, {{3456, 8064}, {1151, 2305}, {0, 1151}}, {green, amber, red}, red},
         }) {
        SCOPED_TRACE(c.value);
        const XArcGauge gauge = placed_gauge(c.value);
        const std::vector<GaugeBand> bands = arc_gauge_bands(gauge);
        ASSERT_EQ(bands.size(), c.spans.size());
        for (size_t i = 0; i < bands.size(); ++i) {
            // Neighbouring bands share a truncated end, so no gap opens between them: at 95 green
            // starts at 3456, and amber ends at 1151 + 2305 = 3456.
            EXPECT_EQ(arc_band_span(bands[i].from, bands[i].to), c.spans[i]) << "band " << i;
            EXPECT_EQ(bands[i].rgb, c.colours[i]) << "band " << i;
        }
        EXPECT_EQ(arc_gauge_value_rgb(gauge), c.text);
    }
}

TEST(ArcGaugeBands, FollowTheGaugesOwnThresholds) {
    XArcGauge gauge = placed_gauge(55);
    gauge.warn_at = 40;
    gauge.crit_at = 50;
    const std::vector<GaugeBand> bands = arc_gauge_bands(gauge);
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_DOUBLE_EQ(bands[0].to, 0.4);
    EXPECT_DOUBLE_EQ(bands[1].from, 0.4);
    EXPECT_DOUBLE_EQ(bands[1].to, 0.5);
    EXPECT_DOUBLE_EQ(bands[2].to, 0.55);
    EXPECT_EQ(arc_gauge_value_rgb(gauge), gauge.crit_rgb);
}

TEST(ArcGaugeLayout, TextsAroundTheArcWithFallbackMetrics) {
    const XArcGauge gauge = placed_gauge(63);
    const TextMetrics fallback;
    const ArcGaugeLayout layout = arc_gauge_layout(gauge, fallback, fallback, fallback, fallback);
    EXPECT_EQ(layout.title_x, 680);
    EXPECT_EQ(layout.title_baseline, 131);  // 116 + 11 + 4
    EXPECT_EQ(layout.zero_x, 688);
    // The label ends 4 pixels past the arc's right end, so its width is taken off: 24 is three
    // characters of 8 in the fallback metrics.
    EXPECT_EQ(layout.hundred_x, 840 + 148 + 4 - 24);
    EXPECT_EQ(layout.percent, "63%");
    EXPECT_EQ(layout.percent_x, 840 - 12);
    EXPECT_EQ(layout.caption_x, 840 - 16);
    EXPECT_EQ(layout.caption_baseline, 241 + 11 + 10);
    // At 63 only the green band, and a green percentage, on the set-up circle.
    EXPECT_EQ(layout.geometry.radius, 148);
    ASSERT_EQ(layout.bands.size(), 1u);
    EXPECT_EQ(layout.bands[0].rgb, (Rgb{0, 170, 70}));
    EXPECT_EQ(layout.value_rgb, (Rgb{0, 170, 70}));
}

TEST(ArcGaugeLayout, UsesTheFontsItIsGiven) {
    XArcGauge gauge = placed_gauge(7.5);
    gauge.caption = "busy";
    // Gives each font a character width of its own, so a text measured with the wrong one lands in
    // the wrong place: two characters at 19 put the percentage 19 left of the centre, four at 9
    // put the caption 18 left.
    auto per_char = [](int pixels) {
        return [pixels](std::string_view text) { return pixels * int(text.size()); };
    };
    const ArcGaugeLayout layout =
        arc_gauge_layout(gauge, TextMetrics{9, 2, per_char(5)}, TextMetrics{30, 7, per_char(19)},
                         TextMetrics{10, 3, per_char(7)}, TextMetrics{13, 3, per_char(9)});
    EXPECT_EQ(layout.title_baseline, 116 + 9 + 4);
    EXPECT_EQ(layout.hundred_x, 840 + 148 + 4 - 21);
    EXPECT_EQ(layout.percent, "8%");  // "%.0f" rounds 7.5 to even
    EXPECT_EQ(layout.percent_x, 840 - 19);
    EXPECT_EQ(layout.caption_x, 840 - 18);
    EXPECT_EQ(layout.caption_baseline, 241 + 13 + 10);
}

}  // namespace
