#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// A machine whose every processor changes at every step: each one's usage
// follows a sine of 50 ± 40 % (each processor a phase of its own) with up to
// ± 10 % of jitter, drawn from a fixed seed, so every run sees the same
// figures. The counters are those /proc/stat would show for it.
struct BusyFeed {
    int processors = 0;
    int64_t step = 0;
    uint64_t random_state = 0x2545f4914f6cdd1dULL;
    std::vector<int64_t> busy;  // cumulative ticks, per processor
    std::vector<int64_t> idle;
};

// A step: the ticks each processor counts in it.
constexpr int64_t busy_feed_ticks_per_step = 1000;
// How often the benchmarks' writers take a step: a little more often than
// the dashboard ticks (every half second or a little later), so every tick
// sees at least one new step.
constexpr std::chrono::milliseconds busy_feed_period{450};

BusyFeed make_busy_feed(int processors);

// Takes one step and returns each processor's usage in it, in percent.
std::vector<double> advance_busy_feed(BusyFeed& feed);

// The /proc/stat text of the feed's counters. Every number has a fixed
// width, so the text keeps its length from step to step and can be written
// over the old one in place, never showing a reader a file cut short.
std::string busy_stat_text(const BusyFeed& feed);

// Writes the text over the start of the file at `path` without truncating
// it first; false when the file cannot be written.
bool write_in_place(const std::string& path, const std::string& text);
