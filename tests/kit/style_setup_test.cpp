// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include "kit/style_setup.hpp"

#include <X11/Xlib.h>

#include "options/themes.hpp"
#include "tests/support/style_registry.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"

namespace {

// Starts a virtual X server in each test, builds a registry with make_style_registry and checks
// the two styles in it. The first, "default", takes its colours from current_theme, or greys when
// that is null; the second, "dark", has the same colours either way. current_theme is global, so
// each test sets it before building the registry.
struct StyleColours {
    Rgb fill, border, frame, text;
};

// The ASSERT on the font ends only this helper, not the test that called it; it keeps the last
// line from reading ascent through a null pointer.
void expect_style(const Style& style, const char* name, const StyleColours& colours) {
    SCOPED_TRACE(name);
    EXPECT_EQ(style.name, name);
    EXPECT_TRUE(style.valid);
    EXPECT_EQ(style.fill_rgb, colours.fill);
    EXPECT_EQ(style.border_rgb, colours.border);
    EXPECT_EQ(style.frame_rgb, colours.frame);
    EXPECT_EQ(style.text_rgb, colours.text);
    ASSERT_NE(style.font, nullptr);
    EXPECT_EQ(style.font->ascent + style.font->descent, 13);
}

const StyleColours dark_colours{{45, 45, 48}, {20, 20, 22}, {200, 200, 200}, {240, 240, 240}};

TEST(StyleSetup, WithoutAThemeDefaultIsGreyAndTheDefaultStyle) {
    Xvfb server;
    current_theme = nullptr;
    Display* display = server.open();
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    StyleRegistry registry = make_style_registry(display, window);
    EXPECT_EQ(registry.display, display);
    EXPECT_EQ(registry.window, window);
    EXPECT_EQ(registry.screen, DefaultScreen(display));
    EXPECT_EQ(registry.gc, DefaultGC(display, DefaultScreen(display)));
    // Stops the test unless both styles exist, since the lines below index 0 and 1.
    ASSERT_EQ(registry.styles.size(), 2u);
    expect_style(registry.styles[0], "default",
                 {{225, 225, 225}, {120, 120, 120}, {60, 60, 60}, {20, 20, 20}});
    expect_style(registry.styles[1], "dark", dark_colours);
    EXPECT_EQ(registry.default_index, 0);
    EXPECT_EQ(lookup_style(registry, "").name, "default");
    EXPECT_EQ(lookup_style(registry, "dark").name, "dark");
    close_display(display);
}

TEST(StyleSetup, DefaultTakesTheThemesPanelBorderMutedAndText) {
    Xvfb server;
    Theme theme{};
    theme.name = "test";
    theme.panel = {1, 2, 3};
    theme.border = {4, 5, 6};
    theme.muted = {7, 8, 9};
    theme.text = {250, 251, 252};
    // No expected colour is 99, so a default style that took the theme's background would fail.
    theme.background = {99, 99, 99};
    current_theme = &theme;
    Display* display = server.open();
    StyleRegistry registry = make_style_registry(display, DefaultRootWindow(display));
    ASSERT_EQ(registry.styles.size(), 2u);
    expect_style(registry.styles[0], "default", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {250, 251, 252}});
    expect_style(registry.styles[1], "dark", dark_colours);
    // theme is a local, so the global must not go on pointing at it after the test ends.
    current_theme = nullptr;
    close_display(display);
}

}  // namespace
