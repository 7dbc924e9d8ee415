// The usage bar's set-up, layout and gradient segments, without a server.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <string>

#include "kit/theme_colors.hpp"
#include "tests/support/placed_widgets.hpp"
#include "tests/support/scoped_theme.hpp"
#include "widgets/usage_bar_layout.hpp"

namespace {

// With no theme selected the bar gets fallback colours: white behind, grey 150 for muted parts,
// grey 230 for the track. ScopedTheme has to come before make_usage_bar, which fills in the
// colours as it builds the bar.
TEST(UsageBarSetup, LightColoursWithoutATheme) {
    ScopedTheme no_theme(nullptr);
    const XUsageBar bar = make_usage_bar(head_at(usage_bar_needs.place));
    EXPECT_EQ(bar.kind, "XUsageBar");
    EXPECT_EQ(bar.title, "CPU");
    EXPECT_EQ(bar.x2, 1008);
    EXPECT_DOUBLE_EQ(bar.value, 0.0);
    EXPECT_DOUBLE_EQ(bar.max_value, 100.0);
    EXPECT_FALSE(bar.use_bg_rgb);
    // The parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(bar.bg_rgb, (Rgb{255, 255, 255}));
    EXPECT_EQ(bar.muted_rgb, (Rgb{150, 150, 150}));
    EXPECT_EQ(bar.track_rgb, (Rgb{230, 230, 230}));
    EXPECT_EQ(usage_bar_panel_rgb(bar), (Rgb{255, 255, 255}));
}

TEST(UsageBarSetup, ThemeColoursAndPanelChoice) {
    const Theme* theme = find_theme("github-dark");
    // An ASSERT, since the theme is dereferenced from here on.
    ASSERT_NE(theme, nullptr);
    ScopedTheme selected(theme);
    XUsageBar bar = make_usage_bar(WidgetHead{});
    EXPECT_EQ(bar.bg_rgb, to_rgb(theme->background));
    EXPECT_EQ(bar.muted_rgb, to_rgb(theme->muted));
    EXPECT_EQ(bar.track_rgb, to_rgb(theme->panel));

    // A colour unlike the theme's, to tell the two sources apart: bg_rgb is ignored until
    // use_bg_rgb is set, and the theme's background is used instead.
    bar.bg_rgb = Rgb{1, 2, 3};
    EXPECT_EQ(usage_bar_panel_rgb(bar), to_rgb(theme->background));
    bar.use_bg_rgb = true;
    EXPECT_EQ(usage_bar_panel_rgb(bar), (Rgb{1, 2, 3}));
}

// The bar is 16 less than its panel, centred in it, and its font is 0.45 of the bar's height
// within 11 to 40. At height 200 that gives 184, a top of 16 + 16 / 2 = 24, and 82.8 cut to 40.
TEST(UsageBarGeometry, BarHeightTopAndFont) {
    struct Case {
        int height;
        UsageBarGeometry expected;
    };
    for (const Case& c : {Case{84, {68, 24, 31}},  // 0.45 x 68 = 30.6
                          Case{20, {8, 22, 11}},   // at least 8 high
                          Case{5, {8, 15, 11}},    // taller than its panel: (5 - 8) / 2 is -1
                          Case{200, {184, 24, 40}}}) {
        SCOPED_TRACE(c.height);
        XUsageBar bar = placed_bar();
        bar.y2 = bar.y1 + c.height;
        const UsageBarGeometry sizes = usage_bar_geometry(bar);
        EXPECT_EQ(sizes.bar_height, c.expected.bar_height);
        EXPECT_EQ(sizes.bar_top, c.expected.bar_top);
        EXPECT_EQ(sizes.font_size, c.expected.font_size);
    }
}

// The fallback metrics count 8 pixels a character, so "63%" takes 24 and the percentage starts at
// 976. The track gets what the two texts leave: 440 to 968, 528 pixels.
TEST(UsageBarLayout, TitleTrackAndPercentageWithFallbackMetrics) {
    const UsageBarLayout layout = usage_bar_layout(placed_bar(), TextMetrics{});
    EXPECT_EQ(layout.text_baseline, 24 + (68 + 11 - 2) / 2);
    EXPECT_EQ(layout.percent, "63%");
    EXPECT_EQ(layout.title_x, 360);
    EXPECT_EQ(layout.percent_x, 1008 - 8 - 24);
    // "Total CPU" is 72 wide: the track starts 8 after it and ends 8 before "63%".
    EXPECT_EQ(layout.track, (Rect{352 + 72 + 16, 24, 1008 - 16 - 24 - 440, 68}));
    // 63% of the 528-pixel track, filled from its left end.
    ASSERT_EQ(layout.segments.size(), 48u);
    // The size is asserted first because front() and back() are undefined on an empty vector. 63%
    // of 528 is 332.64, and the fill ends at the whole pixel below.
    EXPECT_EQ(layout.segments.front().rect.x, layout.track.x);
    EXPECT_EQ(layout.segments.back().rect.x + layout.segments.back().rect.width,
              layout.track.x + 332);
}

// At 17 pixels a character the title takes 153 and "7%" takes 34, so the track runs from 521 for
// 437 pixels. Both the baseline and the track must follow the metrics passed in.
TEST(UsageBarLayout, UsesTheFontItIsGiven) {
    TextMetrics font{25, 6, [](std::string_view text) { return 17 * int(text.size()); }};
    XUsageBar bar = placed_bar(7);
    const UsageBarLayout layout = usage_bar_layout(bar, font);
    EXPECT_EQ(layout.text_baseline, 24 + (68 + 25 - 6) / 2);
    EXPECT_EQ(layout.percent, "7%");
    EXPECT_EQ(layout.percent_x, 1008 - 8 - 34);
    EXPECT_EQ(layout.track.x, 352 + 153 + 16);
    EXPECT_EQ(layout.track.width, 1008 - 16 - 34 - 521);
}

// A maximum of zero or less gives "0%" instead of a division by it.
TEST(UsageBarLayout, PercentageOfTheMaximumWithoutDecimals) {
    struct Case {
        double value;
        double max_value;
        const char* text;
    };
    for (const Case& c : {Case{99.6, 100, "100%"}, Case{0, 100, "0%"}, Case{63.4, 100, "63%"},
                          Case{25, 50, "50%"}, Case{40, 0, "0%"}, Case{40, -5, "0%"}}) {
        XUsageBar bar = placed_bar(c.value);
        bar.max_value = c.max_value;
        EXPECT_EQ(usage_bar_layout(bar, TextMetrics{}).percent, c.text)
            << c.value << " of " << c.max_value;
    }
}

// Ninety characters take 720 pixels, so the track would start at 1088, past the panel's right edge
// at 1008, with a width of -120. The width is held at 10 and the start stays where the title puts
// it.
TEST(UsageBarLayout, TrackNeverNarrowerThanTen) {
    XUsageBar bar = placed_bar();
    bar.title = std::string(90, 'x');
    const UsageBarLayout layout = usage_bar_layout(bar, TextMetrics{});
    EXPECT_EQ(layout.track.x, 352 + 720 + 16);
    EXPECT_EQ(layout.track.width, 10);
}

// Red, green and blue run linearly to the yellow at 0.6 and on to the red at 1, with fractions cut
// off and positions outside 0 to 1 clamped. At 0.616875 green is 170 - 130 x 0.0421875 = 164.5,
// which gives 164.
TEST(UsageGradient, GreenThroughYellowToRed) {
    struct Case {
        double position;
        Rgb expected;
    };
    for (const Case& c : {
             Case{-0.5, {0, 180, 40}},
             Case{0.0, {0, 180, 40}},
             Case{0.3, {105, 175, 40}},
             Case{0.6, {210, 170, 40}},
             Case{0.616875, {210, 164, 39}},
             Case{47.0 / 48.0, {219, 46, 30}},
             Case{1.0, {220, 40, 30}},
             Case{1.5, {220, 40, 30}},
         }) {
        EXPECT_EQ(usage_gradient_rgb(c.position), c.expected) << c.position;
    }
}

// The 252 filled pixels make 48 steps of 5.25. The last starts at 47 x 5.25 = 246.75, cut to 246,
// and is 6 wide. Its colour is taken at its start, 47/48 of 0.63 = 0.616875 on the gradient.
TEST(UsageBarSegments, SixtyThreePercentOfFourHundredPixels) {
    const Rect track{100, 24, 400, 68};
    const std::vector<BarSegment> segments = usage_bar_segments(track, 63, 100);
    ASSERT_EQ(segments.size(), 48u);
    // Contiguous from the track's left end, 252 pixels in all.
    int x = 100;
    for (const BarSegment& segment : segments) {
        EXPECT_EQ(segment.rect.x, x);
        EXPECT_EQ(segment.rect.y, 24);
        EXPECT_EQ(segment.rect.height, 68);
        x += segment.rect.width;
    }
    EXPECT_EQ(x, 100 + 252);
    EXPECT_EQ(segments.front().rgb, (Rgb{0, 180, 40}));
    EXPECT_EQ(segments.back().rect, (Rect{100 + 246, 24, 6, 68}));
    EXPECT_EQ(segments.back().rgb, (Rgb{210, 164, 39}));
}

// Each segment takes the colour of its left end, so even at 100% the last one is coloured for
// 47/48, not for 1.
TEST(UsageBarSegments, FullBarStopsShortOfThePureRed) {
    const std::vector<BarSegment> segments = usage_bar_segments(Rect{0, 0, 400, 8}, 100, 100);
    ASSERT_EQ(segments.size(), 48u);
    EXPECT_EQ(segments.back().rect.x + segments.back().rect.width, 400);
    EXPECT_EQ(segments.back().rgb, (Rgb{219, 46, 30}));
    for (const BarSegment& segment : segments) EXPECT_NE(segment.rgb, (Rgb{220, 40, 30}));
}

TEST(UsageBarSegments, NarrowFillsSkipEmptySegments) {
    // 10 pixels over 48 segments: only the segments whose share rounds to a pixel.
    const std::vector<BarSegment> segments = usage_bar_segments(Rect{0, 0, 100, 8}, 10, 100);
    ASSERT_EQ(segments.size(), 10u);
    int covered = 0;
    for (const BarSegment& segment : segments) {
        EXPECT_EQ(segment.rect.width, 1);
        EXPECT_EQ(segment.rect.x, covered);
        covered += segment.rect.width;
    }
    // Neither an empty value nor a maximum of zero yields a segment.
    EXPECT_TRUE(usage_bar_segments(Rect{0, 0, 400, 8}, 0, 100).empty());
    EXPECT_TRUE(usage_bar_segments(Rect{0, 0, 400, 8}, 50, 0).empty());
}

}  // namespace
