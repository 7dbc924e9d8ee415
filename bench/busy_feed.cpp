/*
 * Simulates a busy machine's CPU counters and formats them as text. Each advance draws one
 * pseudo-random number per processor, turns it into a percentage and adds the resulting ticks to
 * the feed's totals. The text is built from those totals without changing them, so it shows the
 * last step taken.
 */
#include "bench/busy_feed.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// xorshift64*: the same numbers on every platform, unlike the standard
// library's distributions.
double next_unit(uint64_t& state) {
    // A zero state would stay zero for ever, so the seed must not be zero.
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    // The top 53 bits, as many as a double holds exactly, give a value in [0, 1).
    return static_cast<double>((state * 0x2545f4914f6cdd1dULL) >> 11) * 0x1.0p-53;
}

constexpr double period_steps = 40.0;

double usage_at(int processor, int processors, int64_t step, double jitter) {
    const double phase = 2 * std::numbers::pi * processor / processors;
    const double sine = 50 + 40 * std::sin(2 * std::numbers::pi * step / period_steps + phase);
    // Runs from 0 to 100, so neither counter goes backwards. Processor 0 at step 10 with jitter
    // 0.75 gives 50 + 40 + 5 = 95, so 950 busy ticks and 50 idle.
    return sine + 10 * (2 * jitter - 1);
}

void append_counters(std::string& text, const char* label, int64_t busy, int64_t idle) {
    char line[256];
    // user nice system idle iowait irq softirq steal guest guest_nice
    std::snprintf(line, sizeof line, "%-6s %20lld 0 0 %20lld 0 0 0 0 0 0\n", label,
                  static_cast<long long>(busy), static_cast<long long>(idle));
    text += line;
}

}  // namespace

BusyFeed make_busy_feed(int processors) {
    BusyFeed feed;
    feed.processors = processors;
    feed.busy.assign(static_cast<size_t>(processors), 0);
    feed.idle.assign(static_cast<size_t>(processors), 0);
    return feed;
}

std::vector<double> advance_busy_feed(BusyFeed& feed) {
    std::vector<double> usage;
    for (int cpu = 0; cpu < feed.processors; ++cpu) {
        const double percent =
            usage_at(cpu, feed.processors, feed.step, next_unit(feed.random_state));
        const auto busy =
            static_cast<int64_t>(std::lround(percent * busy_feed_ticks_per_step / 100));
        feed.busy[cpu] += busy;
        feed.idle[cpu] += busy_feed_ticks_per_step - busy;
        // Taken from the rounded ticks, to match the counters: 33.33 % gives 333 ticks, so 33.3.
        usage.push_back(100.0 * static_cast<double>(busy) / busy_feed_ticks_per_step);
    }
    ++feed.step;
    return usage;
}

std::string busy_stat_text(const BusyFeed& feed) {
    std::string text;
    int64_t busy = 0, idle = 0;
    for (int cpu = 0; cpu < feed.processors; ++cpu) {
        busy += feed.busy[cpu];
        idle += feed.idle[cpu];
    }
    append_counters(text, "cpu", busy, idle);
    for (int cpu = 0; cpu < feed.processors; ++cpu) {
        const std::string label = "cpu" + std::to_string(cpu);
        append_counters(text, label.c_str(), feed.busy[cpu], feed.idle[cpu]);
    }
    return text + "intr 0\nctxt 0\nbtime 0\nprocesses 0\nprocs_running 1\nprocs_blocked 0\n";
}

bool write_in_place(const std::string& path, const std::string& text) {
    // Without O_TRUNC a longer old file keeps its tail, so successive texts need one length.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written =
        pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
    close(fd);
    return written;
}
