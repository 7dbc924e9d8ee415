/*
 * Measures which processes were busiest between two reads of the process table and words them as
 * title lines. Starting a watch takes the baseline, and a later successful read is compared with
 * it and becomes the next baseline. ProcessWatch carries the baseline and its time between calls,
 * so a watch must start before the busiest are asked for.
 */
#include "app/busiest.hpp"

#include <unistd.h>

#include <utility>

#include "widgets/widget_text.hpp"

namespace {

// The right and bottom edges are outside: with x1 = 10 and x2 = 20, x from 10 to 19 counts.
bool holds(const WidgetHead& head, XPoint point) {
    return head.visible && point.x >= head.x1 && point.x < head.x2 && point.y >= head.y1 &&
           point.y < head.y2;
}

}  // namespace

bool over_the_totals(const DashboardWidgets& widgets, XPoint point) {
    return holds(widgets.usage_bar, point) || holds(widgets.arc_gauge, point) ||
           holds(widgets.history_graph, point);
}

void watch_processes(ProcessWatch& watch, bool watching, const char* proc) {
    if (watch.watching == watching) return;
    watch.watching = watching;
    if (!watching) {
        // A fresh ProcessWatch also puts watching back to false and drops both tables.
        watch = ProcessWatch{};
        return;
    }
    read_process_times(watch.previous, proc);
    watch.read_at = std::chrono::steady_clock::now();
}

std::vector<BusyProcess> busiest_since_last_read(ProcessWatch& watch, size_t count,
                                                 const char* proc) {
    // After a failed read the baseline and its time stay, so the next good read is measured over
    // the whole longer span.
    if (!read_process_times(watch.current, proc)) return {};
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - watch.read_at).count();
    // Process times count in clock ticks, so the span must too: 2 s at 100 ticks a second is 200.
    const double elapsed_ticks = seconds * static_cast<double>(sysconf(_SC_CLK_TCK));
    std::vector<BusyProcess> busiest =
        busiest_processes(watch.previous, watch.current, elapsed_ticks, count);
    std::swap(watch.previous, watch.current);
    watch.read_at = now;
    return busiest;
}

std::vector<std::string> busiest_titles(const std::string& title,
                                        const std::vector<BusyProcess>& busiest) {
    std::vector<std::string> titles;
    // Three processes give three lines, naming 3, 2 and then 1 of them.
    for (size_t shown = busiest.size(); shown > 0; --shown) {
        std::string line = title + " \xB7 busiest:";
        for (size_t i = 0; i < shown; ++i)
            line += (i == 0 ? " " : ", ") + busiest[i].name + " " +
                    fixed_text(busiest[i].percent, 0, 15, "%");
        titles.push_back(std::move(line));
    }
    return titles;
}
