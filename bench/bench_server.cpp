/*
 * Measures cost as differences between snapshots of running totals: two CPU clocks and a count of
 * bytes written. Construction opens a stretch, pause adds it to a sum and resume opens the next.
 * The report adds the stretch still open, so a pause needs its resume first.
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
    std::ifstream io("/proc/self/io");
    std::string key;
    int64_t value = 0;
    // Extraction splits at whitespace, so the key keeps its colon.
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

// server_ is declared before start_, so it is already set when now() reads it here.
FrameCost::FrameCost(pid_t server) : server_(server), start_(now()) {}

FrameCost::Reading FrameCost::now() const {
    return {clock_ns(CLOCK_PROCESS_CPUTIME_ID), process_cpu_ns(server_), written_bytes()};
}

void FrameCost::pause() {
    const Reading end = now();
    spent_.client_ns += end.client_ns - start_.client_ns;
    spent_.server_ns += end.server_ns - start_.server_ns;
    spent_.written += end.written - start_.written;
}

void FrameCost::resume() {
    start_ = now();
}

void FrameCost::report(benchmark::State& state) const {
    const Reading end = now();
    auto per_frame = [](double value) {
        return benchmark::Counter(value, benchmark::Counter::kAvgIterations);
    };
    // Nanoseconds become milliseconds, then the counter divides by the iterations: 30,000,000 ns
    // over 10 frames reports 3.
    state.counters["client_ms"] =
        per_frame((spent_.client_ns + end.client_ns - start_.client_ns) / 1e6);
    // A clock that could not be read is -1, and a difference from it would mean nothing, so the
    // counter is left out.
    if (start_.server_ns >= 0 && end.server_ns >= 0)
        state.counters["server_ms"] =
            per_frame((spent_.server_ns + end.server_ns - start_.server_ns) / 1e6);
    if (start_.written >= 0)
        state.counters["written_KB"] =
            per_frame((spent_.written + end.written - start_.written) / 1024.0);
}
