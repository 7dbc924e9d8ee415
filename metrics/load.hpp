#pragma once

#include <cstdint>

#include "metrics/open_file.hpp"

// The kernel's load averages and the whole seconds since boot.
struct LoadFigures {
    double load1 = 0.0;
    double load5 = 0.0;
    double load15 = 0.0;
    int32_t uptime_seconds = 0;
};

// Shown where the load and uptime files cannot be read: 2 days 14:21 up.
constexpr LoadFigures sample_load_figures{2.09, 1.85, 1.6, 224460};

// The two files refresh_load reads, kept open from one call to the next.
struct LoadFiles {
    OpenFile loadavg;
    OpenFile uptime;
};

// Reads the three load averages from `loadavg_path` and the uptime from
// `uptime_path`, through `files`. A field is written only when its number
// was read: a missing file leaves its fields as they were, and reading
// stops at the first number that fails (a present but malformed one is
// stored as 0). The uptime is truncated toward zero.
void refresh_load(LoadFigures& figures, LoadFiles& files,
                  const char* loadavg_path = "/proc/loadavg",
                  const char* uptime_path = "/proc/uptime");

// The same for one reading: both files are opened and closed again.
void refresh_load(LoadFigures& figures, const char* loadavg_path = "/proc/loadavg",
                  const char* uptime_path = "/proc/uptime");

// True when every figure is exactly zero, as after reading nothing at all.
bool load_figures_blank(const LoadFigures& figures);
