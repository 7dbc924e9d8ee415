// Reading /proc/stat of a 256-processor machine, opened anew and kept open,
// beside a bare read of the same file that parses nothing: what the reader
// adds to the file system's share. A tick's reads of this machine's /proc files, opened anew each
// time and kept open. And a whole tick's sampling as the dashboard takes
// it, shown (/proc/stat read, parsed and reduced against the previous
// snapshot, and the load files read) and hidden (/proc/stat alone), on this
// machine's /proc/stat and on the busy feed's.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "app/sampling.hpp"
#include "bench/busy_feed.hpp"
#include "metrics/cpu_times.hpp"
#include "metrics/load.hpp"
#include "tests/support/temp_file.hpp"

namespace {

const char* const fixture = TEST_FIXTURES "/stat/256_cores";

void BM_ReadCpuTimes(benchmark::State& state) {
    std::vector<CpuTimes> times;
    for (auto _ : state) {
        if (!read_cpu_times(times, fixture)) state.SkipWithError("the fixture was not read");
        benchmark::DoNotOptimize(times.data());
    }
    state.counters["processors"] = static_cast<double>(times.size());
}
BENCHMARK(BM_ReadCpuTimes)->Unit(benchmark::kMicrosecond);

// The same file kept open: what is left is its read and its parsing.
void BM_ReadCpuTimesKeptOpen(benchmark::State& state) {
    std::vector<CpuTimes> times;
    OpenFile file;
    for (auto _ : state) {
        if (!read_cpu_times(times, file, fixture)) state.SkipWithError("the fixture was not read");
        benchmark::DoNotOptimize(times.data());
    }
    state.counters["processors"] = static_cast<double>(times.size());
}
BENCHMARK(BM_ReadCpuTimesKeptOpen)->Unit(benchmark::kMicrosecond);

void BM_ReadFileBare(benchmark::State& state) {
    char buffer[1024];
    for (auto _ : state) {
        std::FILE* file = std::fopen(fixture, "r");
        if (file == nullptr) {
            state.SkipWithError("the fixture was not read");
            break;
        }
        while (std::fgets(buffer, sizeof buffer, file) != nullptr) benchmark::DoNotOptimize(buffer);
        std::fclose(file);
    }
}
BENCHMARK(BM_ReadFileBare)->Unit(benchmark::kMicrosecond);

// What a tick reads: /proc/stat, /proc/loadavg and /proc/uptime.
void BM_TickReadsOpenedAnew(benchmark::State& state) {
    std::vector<CpuTimes> times;
    LoadFigures figures;
    for (auto _ : state) {
        read_cpu_times(times);
        refresh_load(figures);
        benchmark::DoNotOptimize(times.data());
    }
}
BENCHMARK(BM_TickReadsOpenedAnew)->Unit(benchmark::kMicrosecond);

void BM_TickReadsKeptOpen(benchmark::State& state) {
    std::vector<CpuTimes> times;
    LoadFigures figures;
    OpenFile stat;
    LoadFiles load;
    for (auto _ : state) {
        read_cpu_times(times, stat);
        refresh_load(figures, load);
        benchmark::DoNotOptimize(times.data());
    }
}
BENCHMARK(BM_TickReadsKeptOpen)->Unit(benchmark::kMicrosecond);

// Steps of the busy feed's 15 processors, written in turn over a file in
// place, out of the clock, so that every tick reduces a new snapshot.
class BusyStatFile {
  public:
    BusyStatFile() {
        BusyFeed feed = make_busy_feed(15);
        for (std::string& text : steps_) {
            advance_busy_feed(feed);
            text = busy_stat_text(feed);
        }
        file_.rewrite(steps_.back());
    }
    const char* path() const { return file_.path(); }
    void step() { write_in_place(file_.path(), steps_[next_++ % steps_.size()]); }

  private:
    std::array<std::string, 8> steps_;
    TempFile file_;
    size_t next_ = 0;
};

void BM_TickSampling(benchmark::State& state) {
    const bool busy = state.range(0) != 0;
    const bool shown = state.range(1) != 0;
    BusyStatFile busy_file;
    const char* stat_path = busy ? busy_file.path() : "/proc/stat";
    SamplingState sampling;
    prime_sampling(sampling, stat_path, [] {});
    CpuSample sample;
    LoadFigures figures;
    for (auto _ : state) {
        if (busy) {
            state.PauseTiming();
            busy_file.step();
            state.ResumeTiming();
        }
        if (!take_sample(sampling, sample, stat_path)) state.SkipWithError("no sample was taken");
        if (shown) refresh_load(figures, sampling.load_files);
        benchmark::DoNotOptimize(sample.usage.data());
    }
    state.counters["processors"] = static_cast<double>(sample.usage.size());
}
BENCHMARK(BM_TickSampling)
    ->ArgNames({"busy", "shown"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
