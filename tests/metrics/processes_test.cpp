#include "metrics/processes.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The text of a /proc/PID/stat line for a process of that name that has
// used `utime` and `stime` ticks.
std::string stat_line(const std::string& name, int utime, int stime) {
    return "1 (" + name + ") S 0 1 1 0 -1 4194560 100 0 0 0 " + std::to_string(utime) + " " +
           std::to_string(stime) + " 0 0 20 0 1 0 10 1000 100 18446744073709551615\n";
}

// A /proc of its own in a scratch folder: a folder per process with its
// stat file, and the entries /proc has besides (self, a folder of no
// process, a process that ended and left no stat file).
class FixtureProc {
  public:
    FixtureProc() {
        char name[] = "/tmp/cpu-dashboard-proc-XXXXXX";
        root_ = mkdtemp(name);
        fs::create_directory(root_ / "sys");
        fs::create_directory(root_ / "99");  // ended: its folder is there, its stat is not
        fs::create_directory_symlink(root_ / "sys", root_ / "self");
    }
    ~FixtureProc() { fs::remove_all(root_); }
    FixtureProc(const FixtureProc&) = delete;
    FixtureProc& operator=(const FixtureProc&) = delete;

    void set(int pid, const std::string& name, int utime, int stime) const {
        fs::create_directories(root_ / std::to_string(pid));
        std::ofstream(root_ / std::to_string(pid) / "stat") << stat_line(name, utime, stime);
    }
    void end(int pid) const { fs::remove_all(root_ / std::to_string(pid)); }
    std::string path() const { return root_.string(); }

  private:
    fs::path root_;
};

}  // namespace

TEST(ProcessStat, TakesTheNameBetweenTheFirstAndLastParenthesis) {
    struct Case {
        std::string text;
        bool read;
        std::string name;
        int64_t ticks;
    };
    const Case cases[] = {
        {stat_line("cc1plus", 90, 8), true, "cc1plus", 98},
        {stat_line("my (odd) name", 3, 4), true, "my (odd) name", 7},
        {stat_line(") S 1 2 3", 1, 1), true, ") S 1 2 3", 2},
        {stat_line("tab\there\x7f", 1, 0), true, "tab?here?", 1},
        {stat_line("", 5, 0), true, "", 5},
        {"1 (short) S 0 1 1 0 -1 4194560 100 0 0 0 7\n", false, "", 0},  // no stime
        {"1 (sign) S 0 1 1 0 -1 4194560 100 0 0 0 -7 1\n", false, "", 0},
        {"1 no name S 0 1 1 0 -1 4194560 100 0 0 0 7 1\n", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ProcessTime process;
        ASSERT_EQ(parse_process_stat(c.text, 12, process), c.read);
        if (!c.read) continue;
        EXPECT_EQ(process.pid, 12);
        EXPECT_EQ(process.name, c.name);
        EXPECT_EQ(process.ticks, c.ticks);
    }
}

TEST(ProcessTimes, ReadsEveryProcessInPidOrderAndNothingElse) {
    FixtureProc proc;
    proc.set(310, "make", 10, 2);
    proc.set(7, "Xorg", 500, 100);
    proc.set(42, "my (odd) name", 1, 1);
    std::vector<ProcessTime> processes{{1, 1, "stale"}};
    ASSERT_TRUE(read_process_times(processes, proc.path().c_str()));
    ASSERT_EQ(processes.size(), 3u);
    EXPECT_EQ(processes[0].pid, 7);
    EXPECT_EQ(processes[0].ticks, 600);
    EXPECT_EQ(processes[1].name, "my (odd) name");
    EXPECT_EQ(processes[2].name, "make");

    EXPECT_FALSE(read_process_times(processes, (proc.path() + "/none").c_str()));
}

// Shares of one processor over the ticks between two reads; a process that
// ended is left out, one that started counts all its time, and one whose
// pid was taken anew by another counts the new one's time.
TEST(ProcessTimes, TheBusiestBetweenTwoReads) {
    FixtureProc proc;
    proc.set(7, "Xorg", 500, 100);
    proc.set(42, "cc1plus", 1000, 0);
    proc.set(43, "gone", 10, 0);
    proc.set(50, "reused", 400, 0);
    proc.set(60, "idle", 5, 5);
    std::vector<ProcessTime> previous, current;
    ASSERT_TRUE(read_process_times(previous, proc.path().c_str()));
    EXPECT_TRUE(busiest_processes({}, previous, 50.0, 3).empty());  // no first read yet

    proc.set(7, "Xorg", 501, 100);
    proc.set(42, "cc1plus", 1046, 3);
    proc.end(43);
    proc.set(50, "newcomer", 6, 0);  // ticks went backwards: another process
    proc.set(61, "make", 4, 2);
    ASSERT_TRUE(read_process_times(current, proc.path().c_str()));
    EXPECT_EQ(busiest_processes(previous, current, 50.0, 3),
              (std::vector<BusyProcess>{{"cc1plus", 98.0}, {"make", 12.0}, {"newcomer", 12.0}}));
    EXPECT_EQ(busiest_processes(previous, current, 50.0, 10).size(), 4u);  // idle used nothing
    EXPECT_TRUE(busiest_processes(previous, current, 0.0, 3).empty());
}

// The real /proc holds this test's own process under its own name.
TEST(ProcessTimes, TheRealTableHoldsThisProcess) {
    std::vector<ProcessTime> processes;
    ASSERT_TRUE(read_process_times(processes, "/proc"));
    const int self = static_cast<int>(getpid());
    const auto found = std::find_if(processes.begin(), processes.end(),
                                    [&](const ProcessTime& p) { return p.pid == self; });
    ASSERT_NE(found, processes.end());
    EXPECT_EQ(found->name, "metrics_tests");
}
