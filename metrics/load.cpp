#include "metrics/load.hpp"

#include <fstream>

#include "metrics/saturating.hpp"

void refresh_load(LoadFigures& figures, const char* loadavg_path, const char* uptime_path) {
    // Formatted input stores 0 on a malformed number and leaves the target
    // alone at the end of the stream; the chain stops at the first failure.
    if (std::ifstream loadavg(loadavg_path); loadavg) {
        if (loadavg >> figures.load1 && loadavg >> figures.load5) loadavg >> figures.load15;
    }
    if (std::ifstream uptime(uptime_path); uptime) {
        double seconds = 0.0;
        if (uptime >> seconds) figures.uptime_seconds = saturating_truncate<int32_t>(seconds);
    }
}

bool load_figures_blank(const LoadFigures& figures) {
    return figures.load1 == 0.0 && figures.load5 == 0.0 && figures.load15 == 0.0 &&
           figures.uptime_seconds == 0;
}
