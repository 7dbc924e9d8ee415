#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One process's CPU time so far (user and system, in clock ticks) and its
// name as the kernel gives it, bytes that do not print shown as '?'.
struct ProcessTime {
    int pid = 0;
    int64_t ticks = 0;
    std::string name;
};

// A process and its share of one processor between two snapshots, in
// percent (a process on two processors at once shows up to 200).
struct BusyProcess {
    std::string name;
    double percent = 0.0;

    friend bool operator==(const BusyProcess&, const BusyProcess&) = default;
};

// Reads the text of a /proc/PID/stat file: the name is what lies between the
// first "(" and the last ")", so a name with spaces or parentheses of its
// own is read whole; the ticks are the utime and stime fields. False for a
// text without them.
bool parse_process_stat(std::string_view text, int pid, ProcessTime& process);

// Replaces `processes` by the processes under `proc` in the order of their
// pids, one read of each one's stat file; a process that ends while the
// table is read is simply left out. False when `proc` cannot be read.
bool read_process_times(std::vector<ProcessTime>& processes, const char* proc = "/proc");

// The `count` processes that used the most time between two snapshots, the
// busiest first, as shares of `elapsed_ticks`. A process that ended since
// the first snapshot is left out; one that started since counts all its
// time, and so does one whose pid was taken anew (its ticks went backwards).
// Nothing without a first snapshot.
std::vector<BusyProcess> busiest_processes(const std::vector<ProcessTime>& previous,
                                           const std::vector<ProcessTime>& current,
                                           double elapsed_ticks, size_t count);
