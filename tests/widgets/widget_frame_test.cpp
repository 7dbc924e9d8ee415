#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "options/themes.hpp"
#include "widgets/widget_frame.hpp"

TEST(WidgetFrame, FontSizesRoundHalvesAwayFromZeroWithinTheirRange) {
    struct Case {
        int height;
        double factor;
        int lowest, highest, size;
    };
    const Case cases[] = {
        {300, 0.033, 11, 16, 11},  // 9.9
        {320, 0.032, 11, 16, 11},  // 10.24
        {136, 0.1, 11, 16, 14},    // 13.6
        {145, 0.1, 11, 16, 15},    // 14.5 rounds up
        {1000, 0.033, 11, 16, 16}, {-50, 0.1, 11, 14, 11},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scaled_font_size(c.height, c.factor, c.lowest, c.highest), c.size)
            << c.height << " x " << c.factor;
    }
}

TEST(WidgetFrame, FallbackMetricsCountEightPixelsACharacter) {
    TextMetrics none = text_metrics(nullptr);
    EXPECT_EQ(none.ascent, 11);
    EXPECT_EQ(none.width("100.0"), 40);
    EXPECT_EQ(none.width(""), 0);
    TextMetrics custom{9, [](std::string_view text) { return int(text.size()) * 5 + 1; }};
    EXPECT_EQ(custom.width("abc"), 16);
}

TEST(WidgetFrame, CoordinatesAreTruncatedAndKeptWithinSixteenBits) {
    struct Case {
        double value;
        short coordinate;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {{12.9, 12},   {-12.9, -12},   {40000.0, 32767},  {-1e300, -32768},
                          {inf, 32767}, {-inf, -32768}, {std::nan(""), 0}, {32767.5, 32767}};
    for (const Case& c : cases) EXPECT_EQ(x_coordinate(c.value), c.coordinate) << c.value;
}

TEST(WidgetFrame, ColoursComeFromTheStyleTheThemeOrTheFallback) {
    const Theme& theme = theme_table[0];
    Rgb own{1, 2, 3};
    EXPECT_EQ(widget_fill(nullptr, own, false), own);
    EXPECT_EQ(widget_fill(&theme, own, false), to_rgb(theme.background));
    EXPECT_EQ(widget_fill(&theme, own, true), own);

    Style blank;
    Style valid;
    valid.valid = true;
    valid.text_rgb = Rgb{9, 8, 7};
    EXPECT_EQ(widget_text_rgb(valid, &theme), (Rgb{9, 8, 7}));
    EXPECT_EQ(widget_text_rgb(blank, &theme), to_rgb(theme.text));
    EXPECT_EQ(widget_text_rgb(blank, nullptr), (Rgb{20, 20, 20}));
}
