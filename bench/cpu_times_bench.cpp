// Reading /proc/stat of a 256-processor machine, beside a bare read of the
// same file that parses nothing: what the reader adds to the file system's
// share. And a tick's reads of this machine's /proc files, opened anew each
// time and kept open.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "metrics/cpu_times.hpp"
#include "metrics/load.hpp"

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

}  // namespace
