// The process table as the history graph's title line reads it while the
// pointer rests over the totals: every /proc/PID/stat once, and the
// busiest three against the read before, with 1,000 processes running
// (this machine's own and sleeping children started for the benchmark).

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace
