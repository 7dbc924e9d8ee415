// The busiest processes as the history graph's title line names them, and
// the process table read only while it is watched, from a /proc of its own.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include "app/busiest.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(BusiestTitles, AllTheBusiestThenFewerEachAfterTheTitle) {
    const std::vector<BusyProcess> busiest{{"cc1plus", 98.4}, {"make", 12.0}, {"Xorg", 2.5}};
    EXPECT_EQ(
        busiest_titles("Total CPU history", busiest),
        (std::vector<std::string>{"Total CPU history \xB7 busiest: cc1plus 98%, make 12%, Xorg 2%",
                                  "Total CPU history \xB7 busiest: cc1plus 98%, make 12%",
                                  "Total CPU history \xB7 busiest: cc1plus 98%"}));
    EXPECT_EQ(busiest_titles("Total CPU history", {}), std::vector<std::string>{});
}

// A /proc with a process or two, each with a stat file of its CPU time.
class ScratchProc {
  public:
    ScratchProc() {
        char name[] = "/tmp/cpu-dashboard-proc-XXXXXX";
        root_ = mkdtemp(name);
    }
    ~ScratchProc() { fs::remove_all(root_); }
    ScratchProc(const ScratchProc&) = delete;
    ScratchProc& operator=(const ScratchProc&) = delete;

    void set(int pid, const std::string& name, int ticks) const {
        fs::create_directories(root_ / std::to_string(pid));
        std::ofstream(root_ / std::to_string(pid) / "stat")
            << pid << " (" << name << ") R 1 1 1 0 -1 0 0 0 0 0 " << ticks
            << " 0 0 0 20 0 1 0 10 1000 100\n";
    }
    void end(int pid) const { fs::remove_all(root_ / std::to_string(pid)); }
    const char* path() const { return path_.assign(root_.string()).c_str(); }

  private:
    fs::path root_;
    mutable std::string path_;
};

}  // namespace

TEST(ProcessWatch, ReadsOnlyWhileWatchedAndLeavesOutWhatEnded) {
    ScratchProc proc;
    proc.set(10, "my (odd) name", 100);
    proc.set(20, "gone", 100);
    ProcessWatch watch;
    watch_processes(watch, false, proc.path());
    EXPECT_TRUE(watch.previous.empty()) << "not watched: nothing read";

    watch_processes(watch, true, proc.path());
    ASSERT_EQ(watch.previous.size(), 2u);
    // Sleep long enough that the shares stay far from the whole processor.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    proc.set(10, "my (odd) name", 101);
    proc.end(20);
    const std::vector<BusyProcess> busiest = busiest_since_last_read(watch, 3, proc.path());
    ASSERT_EQ(busiest.size(), 1u);
    EXPECT_EQ(busiest[0].name, "my (odd) name");
    // One tick of at least 20 that passed.
    const double ticks_per_second = static_cast<double>(sysconf(_SC_CLK_TCK));
    EXPECT_GT(busiest[0].percent, 0.0);
    EXPECT_LE(busiest[0].percent, 100.0 / (0.2 * ticks_per_second));
    EXPECT_EQ(watch.previous.size(), 1u) << "the read is the next one's base";

    watch_processes(watch, false, proc.path());
    EXPECT_FALSE(watch.watching);
    EXPECT_TRUE(watch.previous.empty());
    EXPECT_TRUE(watch.current.empty());
}
