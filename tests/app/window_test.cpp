// The real binary on a private Xvfb, observed and driven from outside.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <memory>
#include <thread>

#include "tests/support/process.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"

using namespace std::chrono_literals;

namespace {

class DashboardWindow : public ::testing::Test {
  protected:
    void SetUp() override { display_ = server_.open(); }
    void TearDown() override { XCloseDisplay(display_); }

    // Starts the dashboard on the private server and waits for its window.
    void start(const std::vector<std::string>& args = {}, const EnvChanges& env = {}) {
        EnvChanges full_env{{"DISPLAY", server_.display_name()}, {"PANELKIT_THEME", std::nullopt}};
        full_env.insert(full_env.end(), env.begin(), env.end());
        process_ = std::make_unique<DashboardProcess>(args, full_env);
        window_ = wait_for_window(display_, "CPU Dashboard - monitor");
        ASSERT_NE(window_, 0u) << "the dashboard window did not appear";
    }

    void send_client_message(Atom type, long first) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window_;
        event.xclient.message_type = type;
        event.xclient.format = 32;
        event.xclient.data.l[0] = first;
        XSendEvent(display_, window_, False, NoEventMask, &event);
        XSync(display_, False);
    }

    Atom atom(const char* name) { return XInternAtom(display_, name, False); }

    Xvfb server_;
    Display* display_ = nullptr;
    std::unique_ptr<DashboardProcess> process_;
    Window window_ = 0;
};

}  // namespace

TEST_F(DashboardWindow, HasTheDashboardsPlaceTitleMaskAndProtocol) {
    start({"--an-unknown-option", "stray", "--help", "--version"});
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(display_, window_, &attributes));
    EXPECT_EQ(attributes.x, 100);
    EXPECT_EQ(attributes.y, 100);
    EXPECT_EQ(attributes.width, 1024);
    EXPECT_EQ(attributes.height, 768);
    EXPECT_EQ(attributes.border_width, 1);
    // Only the dashboard selects input on its window: keys, buttons, motion,
    // exposures, visibility and structure.
    EXPECT_EQ(attributes.all_event_masks, 0x3804D);

    Atom* protocols = nullptr;
    int count = 0;
    ASSERT_TRUE(XGetWMProtocols(display_, window_, &protocols, &count));
    ASSERT_EQ(count, 1);
    EXPECT_EQ(protocols[0], atom("WM_DELETE_WINDOW"));
    XFree(protocols);

    Window root = DefaultRootWindow(display_);
    EXPECT_EQ(pixel_rgb(display_, root, 100, 100), (Rgb{0, 0, 0})) << "border";
    EXPECT_EQ(pixel_rgb(display_, window_, 4, 4), (Rgb{255, 255, 255})) << "background";
    EXPECT_EQ(process_->err(), "");
    EXPECT_EQ(process_->out(), "");
}

TEST_F(DashboardWindow, EscapeQuits) {
    start();
    press_key(display_, window_, XK_Escape);
    EXPECT_EQ(process_->wait_exit(5s), 0);
}

TEST_F(DashboardWindow, LowerCaseQQuitsButShiftedQDoesNot) {
    start();
    press_key(display_, window_, XK_q, /*shifted=*/true);
    EXPECT_FALSE(process_->wait_exit(1500ms).has_value()) << "Q must not quit";
    press_key(display_, window_, XK_q);
    EXPECT_EQ(process_->wait_exit(5s), 0);
}

TEST_F(DashboardWindow, CloseRequestQuitsWhateverItsMessageType) {
    start();
    send_client_message(atom("SOME_OTHER_TYPE"), static_cast<long>(atom("WM_PROTOCOLS")));
    EXPECT_FALSE(process_->wait_exit(1500ms).has_value()) << "another first long must not quit";
    send_client_message(atom("SOME_OTHER_TYPE"), static_cast<long>(atom("WM_DELETE_WINDOW")));
    EXPECT_EQ(process_->wait_exit(5s), 0);
    EXPECT_EQ(process_->err(), "");
}

TEST(DashboardWithoutDisplay, EndsWithStatusOneAndSaysNothing) {
    for (const char* display : {static_cast<const char*>(nullptr), ":4242"}) {
        EnvChanges env{{"DISPLAY", display ? std::optional<std::string>(display) : std::nullopt}};
        RunResult result = run_dashboard({}, env);
        EXPECT_EQ(result.status, 1) << (display ? display : "unset");
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "");
    }
}
