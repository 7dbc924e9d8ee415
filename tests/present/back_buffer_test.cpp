// Frames and exposures on a real Xvfb, with this test playing the event
// loop: an Expose event goes to handle_expose, and when that asks for it the
// test redraws and counts the redraw.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

#include "options/render_mode.hpp"
#include "present/back_buffer.hpp"
#include "present/dashboard.hpp"
#include "present/frame.hpp"
#include "present/window_state.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"

using namespace std::chrono_literals;

namespace {

const Rgb white{255, 255, 255};
const Rgb blue{0, 0, 255};

class Presentation : public ::testing::Test {
  protected:
    void SetUp() override {
        display_ = server_.open();
        screen_ = DefaultScreen(display_);
        window_ =
            XCreateSimpleWindow(display_, RootWindow(display_, screen_), 100, 100, 1024, 768, 1,
                                BlackPixel(display_, screen_), WhitePixel(display_, screen_));
        XSelectInput(display_, window_, ExposureMask | VisibilityChangeMask | StructureNotifyMask);
        state_ = WindowState{false, false, 1024, 768, DefaultDepth(display_, screen_)};
        dashboard_.display = display_;
        dashboard_.window = window_;
        dashboard_.window_state = &state_;
        dashboard_.background = WhitePixel(display_, screen_);
    }
    void TearDown() override { XCloseDisplay(display_); }

    // Maps the window and handles its first exposures as the event loop does.
    void map_and_settle() {
        XMapWindow(display_, window_);
        pump_events();
    }

    // Handles every event that arrives until the server has been quiet for
    // a while.
    void pump_events() {
        exposures_ = 0;
        redraws_ = 0;
        XSync(display_, False);
        auto quiet_since = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - quiet_since < 200ms) {
            if (XPending(display_) == 0) {
                std::this_thread::sleep_for(5ms);
                continue;
            }
            XEvent event;
            XNextEvent(display_, &event);
            follow_window(state_, event);
            if (event.type == Expose) {
                ++exposures_;
                const XExposeEvent& e = event.xexpose;
                if (!handle_expose(dashboard_, e.x, e.y, e.width, e.height)) {
                    redraw(dashboard_);
                    ++redraws_;
                }
            }
            quiet_since = std::chrono::steady_clock::now();
        }
    }

    // Paints part of the back buffer so that a repair from it shows.
    void mark_back_buffer(int x, int y, int width, int height) {
        ASSERT_NE(dashboard_.back_buffer.pixmap, 0u);
        GC gc = DefaultGC(display_, screen_);
        XSetForeground(display_, gc, 0x0000ff);
        XFillRectangle(display_, dashboard_.back_buffer.pixmap, gc, x, y, width, height);
        XSync(display_, False);
    }

    // Covers part of the window with another one and takes it away again.
    void cover_and_uncover(int x, int y, int width, int height) {
        XSetWindowAttributes attributes;
        attributes.override_redirect = True;
        attributes.background_pixel = BlackPixel(display_, screen_);
        Window cover = XCreateWindow(display_, RootWindow(display_, screen_), 101 + x, 101 + y,
                                     width, height, 0, CopyFromParent, InputOutput, CopyFromParent,
                                     CWOverrideRedirect | CWBackPixel, &attributes);
        XMapWindow(display_, cover);
        XSync(display_, False);
        XDestroyWindow(display_, cover);
        pump_events();
    }

    // Marks two areas of the back buffer, covers and uncovers the window
    // over the first, and checks that the exposures were repaired from the
    // buffer without a redraw.
    void repair_uncovered_area(RenderMode mode) {
        render_mode() = mode;
        map_and_settle();
        mark_back_buffer(200, 200, 100, 100);
        mark_back_buffer(800, 600, 50, 50);
        cover_and_uncover(150, 150, 300, 300);
        EXPECT_GT(exposures_, 0);
        EXPECT_EQ(redraws_, 0);
        EXPECT_EQ(at(250, 250), blue);
    }

    Rgb at(int x, int y) { return pixel_rgb(display_, window_, x, y); }

    Xvfb server_;
    Display* display_ = nullptr;
    int screen_ = 0;
    Window window_ = 0;
    WindowState state_;
    Dashboard dashboard_;
    int exposures_ = 0;
    int redraws_ = 0;
};

}  // namespace

TEST(ClipToBuffer, KeepsThePartInsideTheBuffer) {
    struct Case {
        Rect area;
        std::optional<Rect> expected;
    };
    const Case cases[] = {
        {{100, 100, 50, 20}, Rect{100, 100, 50, 20}},
        {{-10, -5, 30, 30}, Rect{0, 0, 20, 25}},
        {{1000, 700, 100, 100}, Rect{1000, 700, 24, 68}},
        {{1024, 0, 10, 10}, std::nullopt},
        {{2000, 2000, 10, 10}, std::nullopt},
        {{-50, 10, 50, 10}, std::nullopt},
    };
    for (const Case& c : cases) {
        auto clipped = clip_to_buffer(c.area, 1024, 768);
        ASSERT_EQ(clipped.has_value(), c.expected.has_value()) << c.area.x << "," << c.area.y;
        if (!clipped) continue;
        EXPECT_EQ(clipped->x, c.expected->x);
        EXPECT_EQ(clipped->y, c.expected->y);
        EXPECT_EQ(clipped->width, c.expected->width);
        EXPECT_EQ(clipped->height, c.expected->height);
    }
}

TEST_F(Presentation, NoCaptureBeforeTheFirstExposure) {
    render_mode() = RenderMode::retained;
    XMapWindow(display_, window_);
    XSync(display_, False);
    redraw(dashboard_);
    XSync(display_, False);
    EXPECT_EQ(dashboard_.back_buffer.pixmap, 0u);
    EXPECT_FALSE(dashboard_.back_buffer.valid);
}

TEST_F(Presentation, TheFirstExposureRedrawsAndCaptures) {
    render_mode() = RenderMode::retained;
    map_and_settle();
    EXPECT_EQ(redraws_, 1);
    EXPECT_TRUE(dashboard_.back_buffer.valid);
    EXPECT_EQ(dashboard_.back_buffer.width, 1024);
    EXPECT_EQ(dashboard_.back_buffer.height, 768);
    EXPECT_EQ(dashboard_.back_buffer.window, window_);
}

TEST_F(Presentation, RetainedModeRepairsUncoveredAreasFromTheBuffer) {
    repair_uncovered_area(RenderMode::retained);
    EXPECT_EQ(at(160, 160), white);
    // The whole buffer is copied, also what lay outside the exposed area.
    EXPECT_EQ(at(820, 620), blue);
}

TEST_F(Presentation, DirtyModeCopiesOnlyTheExposedRectangle) {
    repair_uncovered_area(RenderMode::dirty);
    EXPECT_EQ(at(820, 620), white);
}

TEST_F(Presentation, DirtyModeWithARectangleOutsideTheBufferCopiesNothing) {
    render_mode() = RenderMode::dirty;
    map_and_settle();
    mark_back_buffer(0, 0, 1024, 768);
    EXPECT_TRUE(handle_expose(dashboard_, 2000, 2000, 10, 10));
    XSync(display_, False);
    EXPECT_EQ(at(0, 0), white);
    EXPECT_EQ(at(1023, 767), white);
    // An empty rectangle stands for the whole buffer.
    EXPECT_TRUE(handle_expose(dashboard_, 10, 10, 0, 5));
    XSync(display_, False);
    EXPECT_EQ(at(0, 0), blue);
    EXPECT_EQ(at(1023, 767), blue);
}

TEST_F(Presentation, ImmediateModeRedrawsForEveryExposureAndKeepsNoBackBuffer) {
    render_mode() = RenderMode::immediate;
    map_and_settle();
    EXPECT_EQ(dashboard_.back_buffer.pixmap, 0u);
    cover_and_uncover(150, 150, 300, 300);
    cover_and_uncover(0, 0, 1024, 768);
    EXPECT_GT(exposures_, 0);
    EXPECT_EQ(redraws_, exposures_);
    EXPECT_EQ(dashboard_.back_buffer.pixmap, 0u);
    EXPECT_FALSE(dashboard_.back_buffer.valid);
}

TEST_F(Presentation, ARedrawAfterAnExposureShowsTheWholeFrame) {
    render_mode() = RenderMode::immediate;
    map_and_settle();
    // Nothing changes in a dashboard without widgets, so only a frame shown
    // whole brings the mark onto the uncovered window.
    GC gc = DefaultGC(display_, screen_);
    XSetForeground(display_, gc, 0x0000ff);
    XFillRectangle(display_, dashboard_.frame.pixmap, gc, 200, 200, 100, 100);
    cover_and_uncover(150, 150, 300, 300);
    EXPECT_EQ(redraws_, exposures_);
    EXPECT_EQ(at(250, 250), blue);
    EXPECT_EQ(at(160, 160), white);
}

TEST_F(Presentation, AGrownWindowGetsANewBufferOfItsSize) {
    render_mode() = RenderMode::retained;
    map_and_settle();
    Pixmap old_pixmap = dashboard_.back_buffer.pixmap;
    XResizeWindow(display_, window_, 1200, 900);
    XSync(display_, False);
    // The event loop learns the new size before the exposure that follows.
    XEvent configure;
    ASSERT_TRUE(XCheckTypedWindowEvent(display_, window_, ConfigureNotify, &configure));
    EXPECT_TRUE(follow_window(state_, configure));
    EXPECT_FALSE(handle_expose(dashboard_, 0, 0, 10, 10));
    EXPECT_FALSE(dashboard_.back_buffer.valid);
    redraw(dashboard_);
    XSync(display_, False);
    EXPECT_TRUE(dashboard_.back_buffer.valid);
    EXPECT_NE(dashboard_.back_buffer.pixmap, old_pixmap);
    EXPECT_EQ(dashboard_.back_buffer.width, 1200);
    EXPECT_EQ(dashboard_.back_buffer.height, 900);
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    int x = 0, y = 0;
    Window root;
    ASSERT_TRUE(XGetGeometry(display_, dashboard_.back_buffer.pixmap, &root, &x, &y, &width,
                             &height, &border, &depth));
    EXPECT_EQ(width, 1200u);
    EXPECT_EQ(height, 900u);
}

TEST_F(Presentation, AnUnmappedWindowKeepsTheLastFrame) {
    render_mode() = RenderMode::retained;
    map_and_settle();
    mark_back_buffer(0, 0, 10, 10);
    XUnmapWindow(display_, window_);
    XSync(display_, False);
    XEvent unmap;
    ASSERT_TRUE(XCheckTypedWindowEvent(display_, window_, UnmapNotify, &unmap));
    follow_window(state_, unmap);
    redraw(dashboard_);
    XSync(display_, False);
    EXPECT_TRUE(dashboard_.back_buffer.valid);
    // Mapped again, the window is repaired from the older frame.
    map_and_settle();
    EXPECT_EQ(redraws_, 0);
    EXPECT_EQ(at(5, 5), blue);
}
