#pragma once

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

// Start-up: the first snapshot, and 100 ms later a second one. Returns the
// priming sample when both reads succeed with the same number of entries.
std::optional<CpuSample> prime_sampling(SamplingState& state, const char* path = "/proc/stat");

// A tick: a new snapshot compared with the previous one, which it then
// replaces. Nothing when sampling is off, the read fails or the number of
// processor lines changed; the previous snapshot then stays as it was.
std::optional<CpuSample> take_sample(SamplingState& state, const char* path = "/proc/stat");
