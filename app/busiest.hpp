#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/dashboard_widgets.hpp"
#include "metrics/processes.hpp"

// The busiest processes of the last tick, named in the history graph's
// title line while the pointer rests over the bar, the gauge or the graph.
// The process table is read only then: one read when the pointer comes,
// one a tick while it stays.

// The process table as last read, kept by the entry point while the
// pointer rests over the totals.
struct ProcessWatch {
    bool watching = false;
    std::vector<ProcessTime> previous;
    std::vector<ProcessTime> current;
    std::chrono::steady_clock::time_point read_at{};
};

// Whether a window point lies over the bar, the gauge or the graph, as they
// are laid out (one stepped aside is not there).
bool over_the_totals(const DashboardWidgets& widgets, XPoint point);

// Starts watching with a first read of the table, or stops and lets the
// tables go; nothing when it already is as asked.
void watch_processes(ProcessWatch& watch, bool watching, const char* proc = "/proc");

// Reads the table again and gives the `count` busiest since the read
// before, as shares of one processor.
std::vector<BusyProcess> busiest_since_last_read(ProcessWatch& watch, size_t count,
                                                 const char* proc = "/proc");

// The graph's title followed by the busiest, from all of them to the first
// alone, longest first ("Total CPU history \xB7 busiest: cc1plus 98%, make
// 12%, Xorg 3%"); none without a process.
std::vector<std::string> busiest_titles(const std::string& title,
                                        const std::vector<BusyProcess>& busiest);
