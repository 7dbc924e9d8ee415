#include <gtest/gtest.h>

#include "kit/theme_colors.hpp"
#include "widgets/widget_frame.hpp"

TEST(WidgetFrame, ThePanelTakesTheThemeBackgroundUnlessTheWidgetInsists) {
    const Theme& theme = theme_table[0];
    Rgb own{1, 2, 3};
    EXPECT_EQ(widget_fill(nullptr, own, false), own);
    EXPECT_EQ(widget_fill(nullptr, own, true), own);
    EXPECT_EQ(widget_fill(&theme, own, false), to_rgb(theme.background));
    EXPECT_EQ(widget_fill(&theme, own, true), own);
}
