#pragma once

// A mapped window on a private server with the dashboard's styles, for
// drawing widgets into and reading their pixels back.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>
#include <memory>

#include "app/style_setup.hpp"
#include "kit/look.hpp"
#include "kit/rgb.hpp"
#include "kit/styles.hpp"
#include "options/themes.hpp"
#include "tests/widgets/shared_server.hpp"

// One read-back of a window's contents, on a 24-bit true-colour screen.
class WindowImage {
  public:
    WindowImage(Display* display, Window window, int width, int height)
        : image_(XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap)),
          width_(width),
          height_(height) {}
    ~WindowImage() {
        if (image_ != nullptr) XDestroyImage(image_);
    }
    WindowImage(const WindowImage&) = delete;
    WindowImage& operator=(const WindowImage&) = delete;

    Rgb at(int x, int y) const {
        if (image_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) return {-1, -1, -1};
        unsigned long pixel = XGetPixel(image_, x, y);
        return Rgb{int(pixel >> 16 & 255), int(pixel >> 8 & 255), int(pixel & 255)};
    }
    // Pixels of that colour in the rectangle.
    int count(Rgb color, int x, int y, int width, int height) const {
        int found = 0;
        for (int row = y; row < y + height; ++row) {
            for (int column = x; column < x + width; ++column) found += at(column, row) == color;
        }
        return found;
    }

  private:
    XImage* image_;
    int width_;
    int height_;
};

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
