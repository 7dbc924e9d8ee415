// The real dashboard over fixtures bound over /proc/stat and /proc/loadavg
// (root only), whose reads are watched with inotify: while its window is
// unmapped, a tick reads /proc/stat for the histories and leaves the load
// file alone; mapped again, it reads the load file for the frame it draws
// at once, not a tick later.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <vector>

#include "tests/support/bound_files.hpp"
#include "tests/support/process.hpp"
#include "tests/support/read_watch.hpp"
#include "tests/support/stat_text.hpp"
#include "tests/support/temp_file.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"

using namespace std::chrono_literals;

TEST(HiddenWindow, ReadsOnlyProcStatUntilItShowsAgain) {
    TempFile stat(stat_text(4, 500));
    TempFile loadavg("0.52 0.58 0.59 1/234 5678\n");
    const BoundFiles bound{{stat.path(), "/proc/stat"}, {loadavg.path(), "/proc/loadavg"}};
    if (auto reason = why_files_cannot_be_bound(bound)) GTEST_SKIP() << *reason;

    Xvfb server;
    Display* display = server.open();
    // A tick every 200 ms leaves the window's map room to land between two.
    DashboardProcess dashboard({"-update", "0.2"}, {{"DISPLAY", server.display_name()}},
                               ChildSetup{bound, ""});
    const Window window = wait_for_window(display, "CPU Dashboard - monitor");
    ASSERT_NE(window, 0u) << dashboard.err();
    ReadWatch watch(stat.path(), loadavg.path());
    ASSERT_TRUE(watch.watching());

    // Shown, every tick reads both files. The window is viewable before
    // start-up has taken its two first snapshots of /proc/stat, 100 ms
    // apart, and a slow start-up lets the watch see both, with no load
    // read between them.
    const std::vector<SeenRead> shown = watch.until_stat_reads(4, 10s);
    ASSERT_EQ(count(shown, Read::stat), 4);
    EXPECT_GE(count(shown, Read::load), 1);

    // A tick may be under way as the window goes: after the next tick's
    // read of /proc/stat, the window is known to be hidden.
    XUnmapWindow(display, window);
    XSync(display, False);
    watch.until_stat_reads(2, 5s);
    const std::vector<SeenRead> hidden = watch.until_stat_reads(3, 5s);
    EXPECT_EQ(count(hidden, Read::stat), 3) << "sampling stopped while hidden";
    EXPECT_EQ(count(hidden, Read::load), 0);

    // Mapped just after a tick, the window gets its frame at once, some
    // 200 ms before the next tick reads /proc/stat. A tick that comes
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
        const std::vector<SeenRead> again = watch.until_stat_reads(1, 5s);
        ASSERT_FALSE(again.empty());
        load_read_first = again.front().file == Read::load;
    }
    EXPECT_TRUE(load_read_first) << "a window shown again read /proc/stat before its load file";

    press_key(display, window, XK_Escape);
    EXPECT_EQ(dashboard.wait_exit(5s), 0);
    XCloseDisplay(display);
}
