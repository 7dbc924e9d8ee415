/*
 * Measures a batch of frames by difference: a FrameCost takes its starting readings when built,
 * and report subtracts them from fresh ones. A server clock that cannot be read gives -1 and
 * leaves its counter out. The benchmarks' shared X server starts on the first request for it.
 */
#include "bench/bench_server.hpp"

#include <time.h>

#include <fstream>
#include <string>

#include "tests/support/x_client.hpp"

namespace {

int64_t clock_ns(clockid_t clock) {
    timespec now{};
    if (clock_gettime(clock, &now) != 0) return -1;
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// CPU time of all threads of a process, to the nanosecond; -1 when it
// cannot be read.
int64_t process_cpu_ns(pid_t pid) {
    clockid_t clock;
    if (clock_getcpuclockid(pid, &clock) != 0) return -1;
    return clock_ns(clock);
}

// Bytes this process has written so far, to any file or socket.
int64_t written_bytes() {
    // wchar counts the bytes passed to write calls, sockets included; write_bytes there would
    // count storage only.
    std::ifstream io("/proc/self/io");
    std::string key;
    int64_t value = 0;
    while (io >> key >> value) {
        if (key == "wchar:") return value;
    }
    return -1;
}

}  // namespace

bool plot_outline_near(Display* display, Window window, int x, int y, int reach, Rgb outline) {
    for (int dx = -reach; dx <= reach; ++dx)
        if (pixel_rgb(display, window, x + dx, y) == outline) return true;
    return false;
}

BenchServer& bench_server() {
    static BenchServer server;
    return server;
}

FrameCost::FrameCost(pid_t server)
    : server_(server),
      client_start_ns_(clock_ns(CLOCK_PROCESS_CPUTIME_ID)),
      server_start_ns_(process_cpu_ns(server)),
      written_start_(written_bytes()) {}

void FrameCost::report(benchmark::State& state) const {
    // Read before the other two, so their cost is not charged to the client.
    int64_t client_ns = clock_ns(CLOCK_PROCESS_CPUTIME_ID) - client_start_ns_;
    int64_t server_end_ns = process_cpu_ns(server_);
    int64_t written = written_bytes() - written_start_;
    auto per_frame = [](double value) {
        return benchmark::Counter(value, benchmark::Counter::kAvgIterations);
    };
    // kAvgIterations divides by the iteration count: 3e9 ns over 1000 frames is 3000 ms, reported
    // as 3.
    state.counters["client_ms"] = per_frame(client_ns / 1e6);
    if (server_start_ns_ >= 0 && server_end_ns >= 0)
        state.counters["server_ms"] = per_frame((server_end_ns - server_start_ns_) / 1e6);
    if (written_start_ >= 0) state.counters["written_KB"] = per_frame(written / 1024.0);
}
