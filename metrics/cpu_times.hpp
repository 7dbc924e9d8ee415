#pragma once

#include <cstdint>
#include <vector>

#include "metrics/open_file.hpp"

// One processor's /proc/stat counters reduced to idle and total time, in
// clock ticks. A snapshot is a list of these in file order.
struct CpuTimes {
    int64_t idle = 0;
    int64_t total = 0;
};

// Replaces `times` by a fresh snapshot of the processor lines of `path`,
// read through `file`, which keeps it open for the next snapshot. True when
// at least one processor line was read. When the file cannot be opened the
// list is left as it was; when it holds no usable processor line the list
// ends up empty.
bool read_cpu_times(std::vector<CpuTimes>& times, OpenFile& file, const char* path = "/proc/stat");

// The same for one snapshot: the file is opened and closed again.
bool read_cpu_times(std::vector<CpuTimes>& times, const char* path = "/proc/stat");

// The share of non-idle time between two snapshots of one processor, in
// percent, 0..100; 0 when no time passed or the counters went backwards.
double cpu_usage_percent(const CpuTimes& previous, const CpuTimes& current);
