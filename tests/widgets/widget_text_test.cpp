// The widgets' text: font sizes, fallback metrics, formatting, colours.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <string>

#include "kit/styles.hpp"
#include "kit/theme_colors.hpp"
#include "widgets/widget_text.hpp"

namespace {

TEST(ScaledFontSize, RoundsHalfAwayFromZeroThenLimits) {
    EXPECT_EQ(scaled_font_size(0.45, 68, 11, 40), 31);  // 30.6
    EXPECT_EQ(scaled_font_size(0.5, 33, 11, 40), 17);   // 16.5
    EXPECT_EQ(scaled_font_size(0.5, 5, 11, 40), 11);
    EXPECT_EQ(scaled_font_size(0.5, 100, 11, 40), 40);
}

TEST(TextMetrics, FallbackCountsEightPixelsPerCharacter) {
    const TextMetrics metrics = text_metrics(nullptr);
    EXPECT_EQ(metrics.ascent, 11);
    EXPECT_EQ(metrics.descent, 2);
    EXPECT_EQ(metrics.width(""), 0);
    EXPECT_EQ(metrics.width("  "), 16);
    EXPECT_EQ(metrics.width("100%"), 32);
}

TEST(FormatText, KeepsToItsLimit) {
    EXPECT_EQ(format_text(15, "%.0f%%", 99.6), "100%");
    EXPECT_EQ(format_text(31, "%.2f", 1.6), "1.60");
    EXPECT_EQ(format_text(3, "%d", 123456), "123");
    EXPECT_EQ(format_text(31, "%.2f", 1e40).size(), 31u);
}

TEST(WidgetTextRgb, StyleThenThemeThenNearBlack) {
    const Theme* old = current_theme;
    Style style;
    style.text_rgb = Rgb{1, 2, 3};
    current_theme = nullptr;
    EXPECT_EQ(widget_text_rgb(style), (Rgb{20, 20, 20}));
    current_theme = find_theme("github-dark");
    ASSERT_NE(current_theme, nullptr);
    EXPECT_EQ(widget_text_rgb(style), to_rgb(current_theme->text));
    style.valid = true;
    EXPECT_EQ(widget_text_rgb(style), (Rgb{1, 2, 3}));
    current_theme = old;
}

}  // namespace
