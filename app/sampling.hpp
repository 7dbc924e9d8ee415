#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "metrics/cpu_times.hpp"

// The previous and current CPU snapshots, kept by the entry point for the
// whole run. `enabled` is the success of the very first read.
struct SamplingState {
    std::vector<CpuTimes> previous;
    std::vector<CpuTimes> current;
    bool enabled = false;
};

// One sample: each processor's usage in percent, in file order, and their mean.
struct CpuSample {
    std::vector<double> usage;
    double mean = 0.0;
};

// Reduces two snapshots of the same length to a sample.
CpuSample reduce_sample(const std::vector<CpuTimes>& previous,
                        const std::vector<CpuTimes>& current);

// The 100 ms between the two snapshots of start-up.
void pause_between_snapshots();

// Start-up: the first snapshot, and after the pause a second one. Returns
// the priming sample when both reads succeed with the same number of entries.
std::optional<CpuSample> prime_sampling(
    SamplingState& state, const char* path = "/proc/stat",
    const std::function<void()>& pause = pause_between_snapshots);

// A tick: a new snapshot compared with the previous one, which it then
// replaces. Nothing when sampling is off, the read fails or the number of
// processor lines changed; the previous snapshot then stays as it was.
std::optional<CpuSample> take_sample(SamplingState& state, const char* path = "/proc/stat");
