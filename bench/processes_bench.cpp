// The process table as the history graph's title line reads it while the
// pointer rests over the totals: every /proc/PID/stat once, and the
// busiest three against the read before, with 1,000 processes running
// (this machine's own and sleeping children started for the benchmark);
// beside it, the bounds of other ways of reading the table.
//
// Medians of five runs, side by side, 1,000 processes: the table as read
// 6.96 ms; stat files kept open and read again 2.58 ms; schedstat kept
// open 0.52 ms; schedstat opened afresh with the directory read 3.75 ms;
// stat likewise 6.42 ms. Opening and closing a file takes about 3 us a
// process, stat's own text another 2: only files kept open, and schedstat
// with the names read for the busiest alone, come within 1 ms.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "metrics/processes.hpp"

namespace {

// Children that sleep until they are killed, so that /proc holds `total`
// processes in all.
class SleepingChildren {
  public:
    explicit SleepingChildren(size_t total) {
        std::vector<ProcessTime> now;
        read_process_times(now);
        for (size_t count = now.size(); count < total; ++count) {
            const pid_t child = fork();
            if (child == 0) {
                pause();
                _exit(0);
            }
            if (child < 0) break;
            children_.push_back(child);
        }
    }
    ~SleepingChildren() {
        for (pid_t child : children_) kill(child, SIGKILL);
        for (pid_t child : children_) waitpid(child, nullptr, 0);
    }
    SleepingChildren(const SleepingChildren&) = delete;
    SleepingChildren& operator=(const SleepingChildren&) = delete;

  private:
    std::vector<pid_t> children_;
};

void BM_BusiestOfAThousandProcesses(benchmark::State& state) {
    SleepingChildren children(1000);
    std::vector<ProcessTime> previous, current;
    read_process_times(previous);
    for (auto _ : state) {
        read_process_times(current);
        benchmark::DoNotOptimize(busiest_processes(previous, current, 50.0, 3));
        std::swap(previous, current);
    }
    state.counters["processes"] = static_cast<double>(previous.size());
}
BENCHMARK(BM_BusiestOfAThousandProcesses)->Unit(benchmark::kMicrosecond);

// The bounds of other ways, side by side with the read above: every
// process's file kept open and read again from its start (no directory
// read, no open or close), for the stat file and for schedstat, whose three
// numbers the kernel writes without the rest of stat's fields.
std::vector<int> opened_files(const char* file) {
    std::vector<int> fds;
    DIR* directory = opendir("/proc");
    while (const dirent* entry = readdir(directory)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
        const std::string path = std::string("/proc/") + entry->d_name + "/" + file;
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) fds.push_back(fd);
    }
    closedir(directory);
    return fds;
}

void read_again(benchmark::State& state, const char* file) {
    SleepingChildren children(1000);
    const std::vector<int> fds = opened_files(file);
    char text[1024];
    for (auto _ : state)
        for (int fd : fds) benchmark::DoNotOptimize(pread(fd, text, sizeof text, 0));
    for (int fd : fds) close(fd);
    state.counters["processes"] = static_cast<double>(fds.size());
}

void BM_StatKeptOpenOfAThousandProcesses(benchmark::State& state) {
    read_again(state, "stat");
}
BENCHMARK(BM_StatKeptOpenOfAThousandProcesses)->Unit(benchmark::kMicrosecond);

void BM_SchedstatKeptOpenOfAThousandProcesses(benchmark::State& state) {
    read_again(state, "schedstat");
}
BENCHMARK(BM_SchedstatKeptOpenOfAThousandProcesses)->Unit(benchmark::kMicrosecond);

// The same opened afresh each time, with the directory read: what a tick
// would cost without keeping a file open per process.
void open_and_read(benchmark::State& state, const char* file) {
    SleepingChildren children(1000);
    char text[1024];
    size_t read_files = 0;
    for (auto _ : state) {
        read_files = 0;
        DIR* directory = opendir("/proc");
        const int proc_fd = dirfd(directory);
        while (const dirent* entry = readdir(directory)) {
            if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
            const std::string path = std::string(entry->d_name) + "/" + file;
            const int fd = openat(proc_fd, path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) continue;
            benchmark::DoNotOptimize(read(fd, text, sizeof text));
            close(fd);
            ++read_files;
        }
        closedir(directory);
    }
    state.counters["processes"] = static_cast<double>(read_files);
}

void BM_SchedstatOpenedOfAThousandProcesses(benchmark::State& state) {
    open_and_read(state, "schedstat");
}
BENCHMARK(BM_SchedstatOpenedOfAThousandProcesses)->Unit(benchmark::kMicrosecond);

void BM_StatOpenedOfAThousandProcesses(benchmark::State& state) {
    open_and_read(state, "stat");
}
BENCHMARK(BM_StatOpenedOfAThousandProcesses)->Unit(benchmark::kMicrosecond);

}  // namespace
