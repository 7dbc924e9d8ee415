// The real dashboard over fixtures bound over /proc/stat and /proc/loadavg
// (root only), whose reads are watched with inotify: while its window is
// unmapped, a tick reads /proc/stat for the histories and leaves the load
// file alone; mapped again, it reads the load file for the frame it draws
// at once, not a tick later.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "tests/support/bound_files.hpp"
#include "tests/support/process.hpp"
#include "tests/support/stat_text.hpp"
#include "tests/support/temp_file.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"

using namespace std::chrono_literals;

namespace {

enum class Read { stat, load };

// The reads of the two fixtures, in the order they happen, from any
// process and through any path bound to them.
class ReadWatch {
  public:
    ReadWatch(const char* stat_path, const char* load_path)
        : fd_(inotify_init1(IN_CLOEXEC)),
          stat_(inotify_add_watch(fd_, stat_path, IN_ACCESS)),
          load_(inotify_add_watch(fd_, load_path, IN_ACCESS)) {}
    ~ReadWatch() { close(fd_); }
    ReadWatch(const ReadWatch&) = delete;
    ReadWatch& operator=(const ReadWatch&) = delete;

    bool watching() const { return fd_ >= 0 && stat_ >= 0 && load_ >= 0; }

    // The reads until `stat_reads` reads of /proc/stat have been seen, or
    // the time is up.
    std::vector<Read> until_stat_reads(int stat_reads, std::chrono::milliseconds timeout) {
        std::vector<Read> reads;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        int seen = 0;
        while (seen < stat_reads) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd ready{fd_, POLLIN, 0};
            if (left <= 0ms || poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
            alignas(inotify_event) char buffer[4096];
            const ssize_t got = read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->wd == stat_) {
                    reads.push_back(Read::stat);
                    ++seen;
                } else if (event->wd == load_) {
                    reads.push_back(Read::load);
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return reads;
    }

  private:
    int fd_;
    int stat_;
    int load_;
};

long count(const std::vector<Read>& reads, Read kind) {
    return std::count(reads.begin(), reads.end(), kind);
}

}  // namespace

TEST(HiddenWindow, ReadsOnlyProcStatUntilItShowsAgain) {
    TempFile stat(stat_text(4, 500));
    TempFile loadavg("0.52 0.58 0.59 1/234 5678\n");
    const BoundFiles bound{{stat.path(), "/proc/stat"}, {loadavg.path(), "/proc/loadavg"}};
    if (auto reason = why_files_cannot_be_bound(bound)) GTEST_SKIP() << *reason;

    Xvfb server;
    Display* display = server.open();
    DashboardProcess dashboard({}, {{"DISPLAY", server.display_name()}}, ChildSetup{bound, ""});
    const Window window = wait_for_window(display, "CPU Dashboard - monitor");
    ASSERT_NE(window, 0u) << dashboard.err();
    ReadWatch watch(stat.path(), loadavg.path());
    ASSERT_TRUE(watch.watching());

    // Shown, every tick reads both files. The window is viewable before
    // start-up has taken its two first snapshots of /proc/stat, 100 ms
    // apart, and a slow start-up lets the watch see both, with no load
    // read between them.
    const std::vector<Read> shown = watch.until_stat_reads(4, 10s);
    ASSERT_EQ(count(shown, Read::stat), 4);
    EXPECT_GE(count(shown, Read::load), 1);

    // A tick may be under way as the window goes: after the next tick's
    // read of /proc/stat, the window is known to be hidden.
    XUnmapWindow(display, window);
    XSync(display, False);
    watch.until_stat_reads(2, 5s);
    const std::vector<Read> hidden = watch.until_stat_reads(3, 5s);
    EXPECT_EQ(count(hidden, Read::stat), 3) << "sampling stopped while hidden";
    EXPECT_EQ(count(hidden, Read::load), 0);

    // Mapped just after a tick, the window gets its frame at once, some
    // 500 ms before the next tick reads /proc/stat. A tick that comes
    // before the server's map event on a loaded machine reads /proc/stat
    // first, so the window is hidden and shown again a few times; a frame
    // that waited for the next tick would read /proc/stat first every time.
    bool load_read_first = false;
    for (int attempt = 0; attempt < 3 && !load_read_first; ++attempt) {
        if (attempt > 0) {
            XUnmapWindow(display, window);
            XSync(display, False);
            watch.until_stat_reads(2, 5s);
        }
        XMapWindow(display, window);
        XSync(display, False);
        const std::vector<Read> again = watch.until_stat_reads(1, 5s);
        ASSERT_FALSE(again.empty());
        load_read_first = again.front() == Read::load;
    }
    EXPECT_TRUE(load_read_first) << "a window shown again read /proc/stat before its load file";

    press_key(display, window, XK_Escape);
    EXPECT_EQ(dashboard.wait_exit(5s), 0);
    XCloseDisplay(display);
}
