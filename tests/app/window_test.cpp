// The real binary on a private Xvfb, observed and driven from outside.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "options/usage.hpp"
#include "tests/support/captured_stdout.hpp"
#include "tests/support/placed_widgets.hpp"
#include "tests/support/process.hpp"
#include "tests/support/wait.hpp"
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

    // Whether the dashboard handled every event sent to it before, still
    // running: it handles its events in order, and a resize sent after
    // them shows once the bar's top right corner has its outline at that
    // size's place. The size goes back and forth between two.
    bool handled_what_came_before() {
        const WindowSize size = ++resizes_ % 2 == 1 ? WindowSize{800, 600} : WindowSize{1024, 768};
        XResizeWindow(display_, window_, static_cast<unsigned>(size.width),
                      static_cast<unsigned>(size.height));
        XSync(display_, False);
        const WidgetRect bar = five_widget_layout(size, 1.0).usage_bar;
        const Rgb outline{60, 60, 60};  // of every widget without a theme
        // A dashboard that quit took its window with it: reading it fails.
        XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        const bool shown = wait_until(5s, [&] {
            return !process_->running() || pixel_rgb(display_, window_, bar.x2, bar.y1) == outline;
        });
        XSync(display_, False);
        XSetErrorHandler(previous);
        return shown && process_->running();
    }

    Xvfb server_;
    Display* display_ = nullptr;
    std::unique_ptr<DashboardProcess> process_;
    Window window_ = 0;
    int resizes_ = 0;
};

}  // namespace

TEST_F(DashboardWindow, HasTheDashboardsPlaceTitleMaskAndProtocol) {
    start({"--an-unknown-option", "stray", "-helpful", "--version=2"});
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(display_, window_, &attributes));
    EXPECT_EQ(attributes.x, 100);
    EXPECT_EQ(attributes.y, 100);
    EXPECT_EQ(attributes.width, 1024);
    EXPECT_EQ(attributes.height, 768);
    EXPECT_EQ(attributes.border_width, 1);
    // Only the dashboard selects input on its window: keys, buttons, motion,
    // the pointer's leaving, exposures, visibility and structure.
    EXPECT_EQ(attributes.all_event_masks, 0x3806D);

    Atom* protocols = nullptr;
    int count = 0;
    ASSERT_TRUE(XGetWMProtocols(display_, window_, &protocols, &count));
    ASSERT_EQ(count, 1);
    EXPECT_EQ(protocols[0], atom("WM_DELETE_WINDOW"));
    XFree(protocols);

    Window root = DefaultRootWindow(display_);
    EXPECT_EQ(pixel_rgb(display_, root, 100, 100), (Rgb{0, 0, 0})) << "border";
    EXPECT_EQ(pixel_rgb(display_, window_, 4, 4), (Rgb{255, 255, 255})) << "background";
    EXPECT_EQ(process_->err(),
              "cpu-dashboard: ignoring unknown option '--an-unknown-option'\n"
              "cpu-dashboard: ignoring argument 'stray'\n"
              "cpu-dashboard: ignoring unknown option '-helpful'\n"
              "cpu-dashboard: ignoring unknown option '--version=2'\n");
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
    ASSERT_TRUE(handled_what_came_before()) << "Q must not quit";
    press_key(display_, window_, XK_q);
    EXPECT_EQ(process_->wait_exit(5s), 0);
}

// A key given another symbol while the dashboard runs is read by its new
// one: here the key of `a`, pressed once before, becomes a `q`.
TEST_F(DashboardWindow, AKeyMappedAnewIsReadByItsNewSymbol) {
    start();
    const KeyCode code = XKeysymToKeycode(display_, XK_a);
    ASSERT_NE(code, 0);
    auto press = [&] {
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        XTestFakeKeyEvent(display_, code, True, 0);
        XTestFakeKeyEvent(display_, code, False, 0);
        XSync(display_, False);
    };
    press();
    ASSERT_TRUE(handled_what_came_before()) << "a must not quit";
    KeySym q = XK_q;
    XChangeKeyboardMapping(display_, code, 1, &q, 1);
    XSync(display_, False);
    ASSERT_TRUE(handled_what_came_before()) << "the new mapping was not heard of";
    press();
    EXPECT_EQ(process_->wait_exit(5s), 0) << "the key now reads q";
}

TEST_F(DashboardWindow, CloseRequestQuitsWhateverItsMessageType) {
    start();
    send_client_message(atom("SOME_OTHER_TYPE"), static_cast<long>(atom("WM_PROTOCOLS")));
    ASSERT_TRUE(handled_what_came_before()) << "another first long must not quit";
    send_client_message(atom("SOME_OTHER_TYPE"), static_cast<long>(atom("WM_DELETE_WINDOW")));
    EXPECT_EQ(process_->wait_exit(5s), 0);
    EXPECT_EQ(process_->err(), "");
}

TEST(DashboardWithoutDisplay, EndsWithStatusOneAndNamesTheDisplay) {
    struct Case {
        std::optional<std::string> variable;  // DISPLAY
        std::vector<std::string> arguments;
        std::string err;
    };
    const std::vector<Case> cases = {
        {std::nullopt, {}, "cpu-dashboard: cannot open display: no DISPLAY set\n"},
        {"", {}, "cpu-dashboard: cannot open display: no DISPLAY set\n"},
        {":4242", {}, "cpu-dashboard: cannot open display \":4242\"\n"},
        {std::nullopt, {"-display", ":4243"}, "cpu-dashboard: cannot open display \":4243\"\n"},
        {":4242", {"--display", ""}, "cpu-dashboard: cannot open display \":4242\"\n"},
    };
    for (const Case& c : cases) {
        RunResult result = run_dashboard(c.arguments, {{"DISPLAY", c.variable}});
        EXPECT_EQ(result.status, 1) << c.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.err);
    }
}

// The display named on the command line wins over DISPLAY, which names none.
TEST_F(DashboardWindow, OpensTheDisplayTheCommandLineNames) {
    for (const char* option : {"-display", "--display"}) {
        DashboardProcess dashboard({option, server_.display_name()}, {{"DISPLAY", ":4242"}});
        Window window = wait_for_window(display_, "CPU Dashboard - monitor");
        ASSERT_NE(window, 0u) << option;
        press_key(display_, window, XK_Escape);
        EXPECT_EQ(dashboard.wait_exit(5s), 0);
        EXPECT_EQ(dashboard.err(), "");
    }
}

// A test's server takes only the clients that bring its cookie: a program
// started for another test's server, which has gone and whose number this
// one took, cannot open it and draw over the windows a test reads back.
TEST_F(DashboardWindow, ItsServerRefusesAClientWithoutItsCookie) {
    RunResult stranger =
        run_dashboard({}, {{"DISPLAY", server_.display_name()}, {"XAUTHORITY", "/dev/null"}}, 10s);
    EXPECT_EQ(stranger.status, 1);
    // After Xlib's line with the server's reason.
    EXPECT_TRUE(stranger.err.ends_with("cpu-dashboard: cannot open display \"" +
                                       server_.display_name() + "\"\n"))
        << stranger.err;
    EXPECT_EQ(viewable_window(display_, "CPU Dashboard - monitor"), 0u);
}

// A TCP display that takes connections and never answers, so that a client
// which tried to open it would wait for ever.
class SilentDisplay {
  public:
    SilentDisplay() {
        socket_ = socket(AF_INET, SOCK_STREAM, 0);
        for (int number = 150; number < 250 && name_.empty(); ++number) {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(6000 + number));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                listen(socket_, 8) == 0)
                name_ = "127.0.0.1:" + std::to_string(number);
        }
    }
    ~SilentDisplay() { close(socket_); }
    SilentDisplay(const SilentDisplay&) = delete;
    SilentDisplay& operator=(const SilentDisplay&) = delete;
    const std::string& name() const { return name_; }

  private:
    int socket_ = -1;
    std::string name_;
};

// Asked for the usage or the version, the program prints it and ends
// before it opens the display: with a server, without one, and with one
// that would hold it for ever.
TEST_F(DashboardWindow, HelpAndVersionNeverOpenTheDisplay) {
    SilentDisplay silent;
    ASSERT_FALSE(silent.name().empty()) << "no free port for a silent display";
    // The silent display does hold a program that opens it.
    RunResult held = run_dashboard({}, {{"DISPLAY", silent.name()}}, 1500ms);
    EXPECT_EQ(held.status, -1) << "the silent display answered";

    const std::string usage = captured_stdout([] { print_usage(stdout); });
    for (const std::optional<std::string>& variable :
         {std::optional<std::string>(server_.display_name()), std::optional<std::string>(),
          std::optional<std::string>(silent.name())}) {
        SCOPED_TRACE(variable.value_or("unset"));
        for (const char* option : {"--help", "-help"}) {
            RunResult help = run_dashboard({option}, {{"DISPLAY", variable}}, 5s);
            EXPECT_EQ(help.status, 0);
            EXPECT_EQ(help.out, usage);
            EXPECT_EQ(help.err, "");
        }
        for (const char* option : {"--version", "-version"}) {
            RunResult version = run_dashboard({option}, {{"DISPLAY", variable}}, 5s);
            EXPECT_EQ(version.status, 0);
            EXPECT_EQ(version.out, "cpu-dashboard 1.0.0\n");
            EXPECT_EQ(version.err, "");
        }
    }
}
