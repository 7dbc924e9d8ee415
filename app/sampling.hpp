#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "metrics/cpu_times.hpp"
#include "metrics/load.hpp"

// The previous and current CPU snapshots, kept by the entry point for the
// whole run. `enabled` is the success of the very first read;
// `count_changed` says that a tick stored a snapshot with another number of
// processor lines, and no sample has been taken since. The /proc files a
// tick reads stay open from one tick to the next.
struct SamplingState {
    std::vector<CpuTimes> previous;
    std::vector<CpuTimes> current;
    bool enabled = false;
    bool count_changed = false;
    OpenFile stat_file;
    LoadFiles load_files;
};

// One sample: each processor's usage in percent, in file order, and their
// mean, with the same split by kind of time. `count_changed` marks the
// first sample after the number of processor lines changed during the run.
struct CpuSample {
    std::vector<double> usage;
    double mean = 0.0;
    bool count_changed = false;
    std::vector<CpuTimeShares> kinds{};
    CpuTimeShares mean_kinds{};
};

// Reduces two snapshots of the same length to a sample; the first form
// writes over `sample`, whose list keeps its capacity.
void reduce_sample(const std::vector<CpuTimes>& previous, const std::vector<CpuTimes>& current,
                   CpuSample& sample);
CpuSample reduce_sample(const std::vector<CpuTimes>& previous,
                        const std::vector<CpuTimes>& current);

// The 100 ms between the two snapshots of start-up.
void pause_between_snapshots();

// Start-up: the first snapshot, and after the pause a second one. Returns
// the priming sample when both reads succeed with the same number of
// entries; otherwise the first snapshot stays the one the first tick
// compares with.
std::optional<CpuSample> prime_sampling(
    SamplingState& state, const char* path = "/proc/stat",
    const std::function<void()>& pause = pause_between_snapshots);

// A tick: a new snapshot compared with the previous one, which it then
// replaces. Nothing when sampling is off or the read fails, and the previous
// snapshot stays as it was. Nothing either when the number of processor
// lines changed, but the new snapshot is stored, so that a lasting change
// resumes sampling at the next tick and a one-tick blip feeds nothing twice.
std::optional<CpuSample> take_sample(SamplingState& state, const char* path = "/proc/stat");

// The same into a sample the caller keeps from tick to tick, so that a tick
// allocates nothing: true when `sample` now holds the tick's sample, false
// (and `sample` as it was) when there is none.
bool take_sample(SamplingState& state, CpuSample& sample, const char* path = "/proc/stat");
