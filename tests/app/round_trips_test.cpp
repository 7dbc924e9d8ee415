// What the running dashboard waits for: once its colours and fonts are
// known, a tick's frame sends requests but waits for no reply (it asks for
// one that paces the frames, read when it comes), and start-up
// asks after no extension it can do without. The X server's RECORD
// extension shows every reply it sends the dashboard and every request.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/bound_files.hpp"
#include "tests/support/process.hpp"
#include "tests/support/request_recording.hpp"
#include "tests/support/temp_file.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"

using namespace std::chrono_literals;

namespace {

// A frame asks for one reply it never waits on, GetInputFocus, which tells
// it the server has taken the frame. The server answers in the order it was
// asked, so a reply before the first request recorded answers one sent
// before the recording began, and is not counted.
struct Replies {
    int pacing_requests = 0;
    int replies = 0;
    bool requests_seen = false;
    // Replies beyond those the pacing requests asked for.
    int others() const { return std::max(0, replies - pacing_requests); }
};

void count_reply(XPointer closure, XRecordInterceptData* data) {
    Replies& replies = *reinterpret_cast<Replies*>(closure);
    if (data->category == XRecordFromClient && data->data_len > 0) {
        replies.requests_seen = true;
        if (data->data[0] == X_GetInputFocus) ++replies.pacing_requests;
    } else if (data->category == XRecordFromServer && data->data_len > 0 && data->data[0] == 1 &&
               replies.requests_seen) {
        ++replies.replies;
    }
    XRecordFreeData(data);
}

// Every reply to the client that owns `resource` over the time given, and
// the requests it sends for replies that pace its frames.
Replies replies_over(const Xvfb& server, XID resource, std::chrono::milliseconds time) {
    Display* control = server.open();
    Display* data = server.open();
    XRecordRange* range = XRecordAllocRange();
    range->core_replies.first = 0;
    range->core_replies.last = 255;
    range->core_requests.first = 0;
    range->core_requests.last = 255;
    XRecordClientSpec client = resource;
    XRecordContext context = XRecordCreateContext(control, 0, &client, 1, &range, 1);
    XSync(control, False);
    Replies replies;
    XRecordEnableContextAsync(data, context, count_reply, reinterpret_cast<XPointer>(&replies));
    auto deadline = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < deadline) {
        XRecordProcessReplies(data);
        std::this_thread::sleep_for(10ms);
    }
    XRecordDisableContext(control, context);
    XSync(control, False);
    XRecordProcessReplies(data);
    XRecordFreeContext(control, context);
    XFree(range);
    XCloseDisplay(data);
    XCloseDisplay(control);
    return replies;
}

void note_extension_asked(XPointer closure, XRecordInterceptData* data) {
    // QueryExtension: opcode, unused, length, the name's length, unused, the name.
    if (data->category == XRecordFromClient && data->data_len >= 2) {
        uint16_t length = 0;
        std::memcpy(&length, data->data + 4, sizeof length);
        if (8 + static_cast<size_t>(length) <= 4 * static_cast<size_t>(data->data_len))
            reinterpret_cast<std::vector<std::string>*>(closure)->emplace_back(
                reinterpret_cast<const char*>(data->data) + 8, length);
    }
    XRecordFreeData(data);
}

// The names of the extensions asked after by the clients that connect to
// the server from its making on.
class ExtensionsAsked {
  public:
    explicit ExtensionsAsked(const Xvfb& server)
        : recording_(server, X_QueryExtension, X_QueryExtension, note_extension_asked, &names_) {}

    std::vector<std::string> over(std::chrono::milliseconds time) {
        const auto deadline = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < deadline) {
            recording_.process();
            std::this_thread::sleep_for(10ms);
        }
        return names_;
    }

  private:
    std::vector<std::string> names_;  // before the recording, which writes into it
    RequestRecording recording_;
};

// /proc/stat of four processors, each `busy` ticks busy and `idle` idle.
std::string stat_of_four(long busy, long idle) {
    const std::string times = std::to_string(busy) + " 0 0 " + std::to_string(idle);
    std::string text = "cpu  " + times + "\n";
    for (int i = 0; i < 4; ++i) text += "cpu" + std::to_string(i) + " " + times + "\n";
    return text + "intr 0\nctxt 0\n";
}

class RoundTripsOfLook : public testing::TestWithParam<const char*> {};

std::string look_name(const testing::TestParamInfo<const char*>& info) {
    std::string name = *info.param != '\0' ? info.param : "plain";
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

}  // namespace

// Over ten ticks after the first few, in the plain and a themed look: the
// load figures are held (root only, in a private mount namespace) so that
// the badge's level never changes colour, the CPU figures are the
// machine's own.
TEST_P(RoundTripsOfLook, ASteadyFrameWaitsForNoReply) {
    TempFile loadavg("0.10 0.10 0.10 1/100 1\n");
    BoundFiles bound{{loadavg.path(), "/proc/loadavg"}};
    if (auto reason = why_files_cannot_be_bound(bound)) GTEST_SKIP() << *reason;
    Xvfb server;
    Display* display = server.open();
    DashboardProcess dashboard(with_short_tick({}),
                               {{"DISPLAY", server.display_name()},
                                {"PANELKIT_THEME", std::string(GetParam())},
                                {"PANELKIT_ROUNDED", std::nullopt},
                                {"PANELKIT_NO_CACHE", std::nullopt},
                                {"PANELKIT_RENDER_MODE", std::nullopt}},
                               ChildSetup{bound, ""});
    Window window = wait_for_window(display, "CPU Dashboard - monitor");
    ASSERT_NE(window, 0u) << dashboard.err();
    std::this_thread::sleep_for(500ms);  // the first frames meet every colour and font
    const Replies replies = replies_over(server, window, 1s);
    EXPECT_EQ(replies.others(), 0);
    // The ticks' frames, each paced by its reply.
    EXPECT_GE(replies.pacing_requests, 2);
    press_key(display, window, XK_Escape);
    EXPECT_EQ(dashboard.wait_exit(10s), 0);
    XCloseDisplay(display);
}

// Each extension asked after is a round trip before the first frame.
// Only BIG-REQUESTS is needed. Xlib asks after the keyboard extension as it
// opens the display unless told not to, and libXcursor after RENDER when
// Xlib makes or puts a bitmap the way a cursor's is made.
TEST_P(RoundTripsOfLook, StartUpAsksAfterNoExtensionButBigRequests) {
    Xvfb server;
    Display* display = server.open();
    ExtensionsAsked asked(server);
    DashboardProcess dashboard(with_short_tick({}), {{"DISPLAY", server.display_name()},
                                                     {"PANELKIT_THEME", std::string(GetParam())},
                                                     {"PANELKIT_RENDER_MODE", std::nullopt}});
    Window window = wait_for_window(display, "CPU Dashboard - monitor");
    ASSERT_NE(window, 0u) << dashboard.err();
    // The first frames draw every kind of item, lines through a bitmap too.
    EXPECT_EQ(asked.over(600ms), std::vector<std::string>{"BIG-REQUESTS"});
    press_key(display, window, XK_Escape);
    EXPECT_EQ(dashboard.wait_exit(10s), 0);
    XCloseDisplay(display);
}

INSTANTIATE_TEST_SUITE_P(EveryLook, RoundTripsOfLook, testing::Values("", "github-dark"),
                         look_name);

// The noCache resource turns the colour cache off as PANELKIT_NO_CACHE does,
// and beneath it: on a screen where each colour takes a cell, an uncached
// colour is asked of the server at every frame, a cached one once. The
// processors stay between 5 and 11 % busy, so that every frame draws again
// in the colours of one level.
TEST(RoundTrips, TheNoCacheResourceStandsBeneathTheEnvironment) {
    TempFile loadavg("0.10 0.10 0.10 1/100 1\n");
    TempFile stat(stat_of_four(0, 0));
    BoundFiles bound{{loadavg.path(), "/proc/loadavg"}, {stat.path(), "/proc/stat"}};
    if (auto reason = why_files_cannot_be_bound(bound)) GTEST_SKIP() << *reason;
    // The replies a dashboard told "*noCache: true" waits for over a few
    // ticks, with PANELKIT_NO_CACHE as given.
    auto replies_with = [&](const std::optional<std::string>& variable) {
        Xvfb server(Xvfb::Screen{1280, 1024, 8});
        Display* display = server.open();
        DashboardProcess dashboard(with_short_tick({"-xrm", "*noCache: true"}),
                                   {{"DISPLAY", server.display_name()},
                                    {"PANELKIT_THEME", std::nullopt},
                                    {"PANELKIT_NO_CACHE", variable},
                                    {"PANELKIT_RENDER_MODE", std::nullopt}},
                                   ChildSetup{bound, ""});
        std::atomic<bool> counting{true};
        std::thread advance([&] {
            long busy = 0, idle = 0;
            for (long step = 1; counting; ++step) {
                busy += 5 + step % 7;
                idle += 95 - step % 7;
                stat.rewrite(stat_of_four(busy, idle));
                std::this_thread::sleep_for(20ms);
            }
        });
        Window window = wait_for_window(display, "CPU Dashboard - monitor");
        int replies = -1;
        if (window != 0) {
            std::this_thread::sleep_for(500ms);
            replies = replies_over(server, window, 1s).others();
            press_key(display, window, XK_Escape);
            EXPECT_EQ(dashboard.wait_exit(10s), 0);
        }
        counting = false;
        advance.join();
        EXPECT_NE(window, 0u) << dashboard.err();
        XCloseDisplay(display);
        return replies;
    };
    const int uncached = replies_with(std::nullopt);
    const int cached = replies_with("off");
    // Hundreds against a few: a colour first met while counting costs one.
    EXPECT_GT(uncached, 100);
    EXPECT_LT(cached * 10, uncached);
}
