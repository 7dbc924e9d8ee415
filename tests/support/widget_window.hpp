#pragma once

// A mapped window on a private server with the dashboard's styles, for
// drawing widgets into and reading their pixels back.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <functional>
#include <memory>

#include "kit/look.hpp"
#include "kit/rgb.hpp"
#include "kit/style_setup.hpp"
#include "kit/styles.hpp"
#include "kit/theme_colors.hpp"
#include "tests/support/shared_server.hpp"
#include "tests/support/style_registry.hpp"
#include "tests/support/window_image.hpp"
#include "widgets/widget.hpp"

class WidgetWindow : public ::testing::Test {
  protected:
    static constexpr int width = 1024;
    static constexpr int height = 768;

    void SetUp() override {
        display_ = shared_display();
        screen_ = DefaultScreen(display_);
        window_ =
            XCreateSimpleWindow(display_, RootWindow(display_, screen_), 0, 0, width, height, 0,
                                BlackPixel(display_, screen_), WhitePixel(display_, screen_));
        XSelectInput(display_, window_, ExposureMask);
        XMapWindow(display_, window_);
        XEvent event;
        XWindowEvent(display_, window_, ExposureMask, &event);
        styles_ = std::make_unique<StyleRegistry>(make_style_registry(display_, window_));
        gc_ = DefaultGC(display_, screen_);
    }
    void TearDown() override {
        styles_.reset();
        XDestroyWindow(display_, window_);
        XSync(display_, False);
        current_theme = nullptr;
        current_look() = Look{};
    }

    // Selects a theme as start-up does: the look, then the styles. Widgets
    // take the theme's colours when they are constructed.
    void use_theme(const char* name) {
        current_theme = find_theme(name);
        ASSERT_NE(current_theme, nullptr) << name;
        apply_theme_look(current_theme);
        styles_ = std::make_unique<StyleRegistry>(make_style_registry(display_, window_));
    }

    // A widget's head at its rectangle in this window, with these styles.
    WidgetHead place(const WidgetRect& rect) { return widget_place(*styles_, rect); }

    std::unique_ptr<WindowImage> capture() {
        XSync(display_, False);
        return std::make_unique<WindowImage>(display_, window_, width, height);
    }

    Display* display_ = nullptr;
    int screen_ = 0;
    Window window_ = 0;
    GC gc_ = nullptr;
    std::unique_ptr<StyleRegistry> styles_;
};

// The GC state a widget leaves behind.
inline XGCValues gc_values(Display* display, GC gc) {
    XGCValues values;
    XGetGCValues(display, gc, GCForeground | GCLineWidth, &values);
    return values;
}
