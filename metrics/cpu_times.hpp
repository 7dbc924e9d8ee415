#pragma once

#include <cstdint>
#include <vector>

#include "metrics/open_file.hpp"

// One processor's /proc/stat counters reduced to idle and total time, in
// clock ticks, and the busy time split by kind. A snapshot is a list of
// these in file order.
struct CpuTimes {
    int64_t idle = 0;    // idle and I/O wait
    int64_t total = 0;   // every counter but guest time, which user time holds already
    int64_t user = 0;    // user and nice, guest time included
    int64_t system = 0;  // system, irq and softirq
    int64_t iowait = 0;
    int64_t steal = 0;
};

// The shares of time by kind between two snapshots of one processor, in
// percent of all the time that passed. User, system and steal make up the
// busy share; I/O wait is idle time with I/O pending.
struct CpuTimeShares {
    double user = 0.0;
    double system = 0.0;
    double iowait = 0.0;
    double steal = 0.0;

    friend bool operator==(const CpuTimeShares&, const CpuTimeShares&) = default;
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

// The shares by kind, each 0..100; all 0 when no time passed or the counters
// went backwards, and a kind whose counter went backwards 0.
CpuTimeShares cpu_time_shares(const CpuTimes& previous, const CpuTimes& current);
