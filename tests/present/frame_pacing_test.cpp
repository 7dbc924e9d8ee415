// Frames paced by a real Xvfb: while the server is stopped (SIGSTOP, as a
// stalled link would hold it) the reply to a frame cannot come, so the next
// frame is missed, not queued; once the server runs again the reply is read
// without waiting and the missed frame is asked for once.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "present/dashboard.hpp"
#include "present/frame_pacing.hpp"
#include "present/window_state.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"

using namespace std::chrono_literals;

namespace {

// Reads what the server sent, without waiting, until the missed frame is
// asked for or the time is up.
bool missed_frame_asked_within(Display* display, FramePacing& pacing,
                               std::chrono::milliseconds time) {
    const auto deadline = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < deadline) {
        if (take_missed_frame(display, pacing)) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

// A mapped window of its own on a private server, and a dashboard of no
// widgets that draws into it.
class FramePacing : public ::testing::Test {
  protected:
    void SetUp() override {
        display = server.open();
        const int screen = DefaultScreen(display);
        const Window window =
            XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 320, 200, 0,
                                BlackPixel(display, screen), WhitePixel(display, screen));
        XMapWindow(display, window);
        XSync(display, False);
        state = WindowState{true, false, 320, 200, DefaultDepth(display, screen)};
        dashboard.display = display;
        dashboard.window = window;
        dashboard.window_state = &state;
    }
    void TearDown() override { close_display(display); }

    Xvfb server;
    Display* display = nullptr;
    WindowState state;
    Dashboard dashboard;
};

TEST_F(FramePacing, AFrameAskedForBeforeTheServerTookTheLastIsMissedThenAskedForOnce) {
    dashboard.pacing.enabled = true;

    redraw(dashboard);
    ASSERT_TRUE(dashboard.pacing.in_flight);
    XSync(display, False);  // the reply has come: the next frame goes at once
    EXPECT_FALSE(take_missed_frame(display, dashboard.pacing));
    EXPECT_FALSE(dashboard.pacing.in_flight);

    ASSERT_EQ(kill(server.pid(), SIGSTOP), 0);
    const unsigned long before = XNextRequest(display);
    redraw(dashboard);  // sent; its reply cannot come
    const unsigned long sent = XNextRequest(display);
    EXPECT_GT(sent, before);
    dashboard.frame.show_whole = true;
    redraw(dashboard);
    redraw(dashboard);
    EXPECT_EQ(XNextRequest(display), sent) << "frames went out while the server was stopped";
    EXPECT_TRUE(dashboard.pacing.missed);
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(take_missed_frame(display, dashboard.pacing));

    ASSERT_EQ(kill(server.pid(), SIGCONT), 0);
    EXPECT_TRUE(missed_frame_asked_within(display, dashboard.pacing, 5s));
    EXPECT_FALSE(take_missed_frame(display, dashboard.pacing)) << "asked for twice";
    redraw(dashboard);
    EXPECT_TRUE(dashboard.pacing.in_flight);
}

TEST_F(FramePacing, WithPacingOffEveryFrameGoesOut) {
    ASSERT_EQ(kill(server.pid(), SIGSTOP), 0);
    redraw(dashboard);
    const unsigned long sent = XNextRequest(display);
    dashboard.frame.show_whole = true;  // a frame that sends its copy
    redraw(dashboard);
    EXPECT_GT(XNextRequest(display), sent);
    EXPECT_FALSE(dashboard.pacing.in_flight);
    ASSERT_EQ(kill(server.pid(), SIGCONT), 0);
}

}  // namespace
