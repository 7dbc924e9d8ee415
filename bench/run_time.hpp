#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/sampling.hpp"
#include "options/tick_interval.hpp"

// How long the dashboard has run when a benchmark measures it. Early, 3 s
// after start, its sparklines and history still hold the priming sample
// but for the last few ticks, so their lines are mostly flat; at steady
// state, 65 s after start, every history holds measured samples alone (a
// sparkline keeps 60 ticks, the history graph 120), as a user's dashboard
// is all day. Each benchmark whose cost hangs on that state is named for
// one of the two.
enum class RunTime { early, steady };

constexpr std::chrono::seconds time_run(RunTime when) {
    return std::chrono::seconds(when == RunTime::early ? 3 : 65);
}

// The default ticks in that time.
constexpr int ticks_run(RunTime when) {
    return static_cast<int>(time_run(when) / TickInterval{}.quiet);
}

constexpr const char* run_time_name(RunTime when) {
    return when == RunTime::early ? "early" : "steady";
}

// Brings widgets to their state that long after start, without waiting:
// `feed(sample, priming)` takes the priming sample, then a sample of
// `next_sample()` for each tick.
template <typename Feed, typename NextSample>
void run_to(RunTime when, Feed feed, NextSample next_sample) {
    feed(next_sample(), true);
    for (int tick = 0; tick < ticks_run(when); ++tick) feed(next_sample(), false);
}

// Registers `function(state, args..., when)` for both run times, named
// PREFIX + "early" and PREFIX + "steady"; `configure` sets each one's unit
// and clock.
template <typename Configure, typename Function, typename... Args>
void register_run_times(const std::string& prefix, Configure configure, Function function,
                        Args... args) {
    for (RunTime when : {RunTime::early, RunTime::steady}) {
        const std::string name = prefix + run_time_name(when);
        configure(benchmark::RegisterBenchmark(name.c_str(), function, args..., when));
    }
}
