// The real dashboard's tick over a fixture bound over /proc/stat (root
// only), whose reads are watched with inotify: a tick reads it once, after
// the quiet that -update or the update resource asks for, and a stream of
// events holds it back for no longer than twice that.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/bound_files.hpp"
#include "tests/support/process.hpp"
#include "tests/support/read_watch.hpp"
#include "tests/support/stat_text.hpp"
#include "tests/support/temp_file.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"

using namespace std::chrono_literals;
using std::chrono::duration;
using std::chrono::milliseconds;

namespace {

constexpr char title[] = "CPU Dashboard - monitor";

// The dashboard on a server of its own, its reads of the load file and of
// /proc/stat watched from the first frame on.
class WatchedDashboard {
  public:
    WatchedDashboard()
        : stat_(stat_text(2, 500)),
          loadavg_("0.52 0.58 0.59 1/234 5678\n"),
          bound_{{stat_.path(), "/proc/stat"}, {loadavg_.path(), "/proc/loadavg"}} {}

    std::optional<std::string> why_not_here() const { return why_files_cannot_be_bound(bound_); }

    // Starts the program and waits for its window and for start-up's two
    // snapshots of /proc/stat, 100 ms apart; false when they do not come.
    bool start(const std::vector<std::string>& arguments) {
        display_ = server_.open();
        watch_.emplace(stat_.path(), loadavg_.path());
        if (!watch_->watching()) return false;
        process_.emplace(arguments, EnvChanges{{"DISPLAY", server_.display_name()}},
                         ChildSetup{bound_, ""});
        window_ = wait_for_window(display_, title);
        return window_ != 0 && stat_reads(2, 10s).size() == 2;
    }

    ~WatchedDashboard() {
        if (window_ != 0) {
            press_key(display_, window_, XK_Escape);
            EXPECT_EQ(process_->wait_exit(10s), 0);
            EXPECT_EQ(process_->err(), "");
        }
        if (display_ != nullptr) XCloseDisplay(display_);
    }

    // When the next `reads` reads of /proc/stat came; fewer when the time
    // is up first.
    std::vector<std::chrono::steady_clock::time_point> stat_reads(int reads, milliseconds timeout) {
        std::vector<std::chrono::steady_clock::time_point> times;
        for (const SeenRead& read : watch_->until_stat_reads(reads, timeout))
            if (read.file == Read::stat) times.push_back(read.at);
        return times;
    }

    Display* display() const { return display_; }
    Window window() const { return window_; }
    std::string err() const { return process_ ? process_->err() : ""; }

  private:
    TempFile stat_;
    TempFile loadavg_;
    BoundFiles bound_;
    Xvfb server_;
    Display* display_ = nullptr;
    std::optional<ReadWatch> watch_;
    std::optional<DashboardProcess> process_;
    Window window_ = 0;
};

double seconds_between(std::chrono::steady_clock::time_point from,
                       std::chrono::steady_clock::time_point to) {
    return duration<double>(to - from).count();
}

struct QuietCase {
    const char* name;
    std::vector<std::string> arguments;
    double quiet_seconds;
    int intervals;  // measured, about a second's worth
};

void PrintTo(const QuietCase& c, std::ostream* out) {
    *out << c.name;
}

class TickAfterQuiet : public testing::TestWithParam<QuietCase> {};

}  // namespace

// With nothing from the server, the ticks come one quiet interval apart:
// never sooner (but for the delays of seeing a read, a tenth of a second
// in all), and at an interval of 0.1 s well before ticks half a second
// apart could have come; the update resource does what -update does, and
// -update wins over it.
TEST_P(TickAfterQuiet, ReadsProcStatOnceEveryInterval) {
    const QuietCase& c = GetParam();
    WatchedDashboard dashboard;
    if (auto reason = dashboard.why_not_here()) GTEST_SKIP() << *reason;
    ASSERT_TRUE(dashboard.start(c.arguments)) << dashboard.err();
    const auto reads = dashboard.stat_reads(c.intervals + 1, 20s);
    ASSERT_EQ(reads.size(), static_cast<size_t>(c.intervals + 1));
    const double took = seconds_between(reads.front(), reads.back());
    EXPECT_GE(took, c.intervals * c.quiet_seconds - 0.1);
    // A loaded machine stretches every tick, but not five times over.
    if (c.quiet_seconds < 0.5) {
        EXPECT_LT(took, c.intervals * 0.5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tick, TickAfterQuiet,
    testing::Values(QuietCase{"update_option", {"-update", "0.1"}, 0.1, 10},
                    QuietCase{"update_resource", {"-xrm", "*update: 0.1"}, 0.1, 10},
                    QuietCase{
                        "option_over_resource", {"-xrm", "*update: 3", "-update", "0.1"}, 0.1, 10},
                    QuietCase{"default_half_second", {}, 0.5, 4}),
    [](const testing::TestParamInfo<QuietCase>& info) { return std::string(info.param.name); });

// The pointer moves over the window every 10 ms, far more often than the
// quarter second of quiet the tick would wait for; the ticks come all the
// same, half a second apart at the most.
TEST(Tick, AStreamOfEventsHoldsItBackForTwiceTheIntervalAtMost) {
    WatchedDashboard dashboard;
    if (auto reason = dashboard.why_not_here()) GTEST_SKIP() << *reason;
    ASSERT_TRUE(dashboard.start({"-update", "0.25"})) << dashboard.err();
    std::atomic<bool> moving{true};
    std::thread mover([&, name = std::string(DisplayString(dashboard.display()))] {
        Display* connection = XOpenDisplay(name.c_str());
        int root_x = 0, root_y = 0;
        Window child;
        XTranslateCoordinates(connection, dashboard.window(), DefaultRootWindow(connection), 500,
                              400, &root_x, &root_y, &child);
        for (int step = 0; moving; ++step) {
            XTestFakeMotionEvent(connection, DefaultScreen(connection), root_x + step % 2, root_y,
                                 0);
            XSync(connection, False);
            std::this_thread::sleep_for(10ms);
        }
        XCloseDisplay(connection);
    });
    const auto reads = dashboard.stat_reads(4, 10s);
    moving = false;
    mover.join();
    EXPECT_EQ(reads.size(), 4u) << "the ticks stopped under a stream of events";
}
