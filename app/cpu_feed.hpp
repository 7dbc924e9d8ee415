#pragma once

#include <cstdint>

#include "app/sampling.hpp"
#include "options/tick_interval.hpp"
#include "widgets/arc_gauge.hpp"
#include "widgets/core_grid.hpp"
#include "widgets/history_graph.hpp"
#include "widgets/usage_bar.hpp"

// How the dashboard sets up and feeds its CPU widgets: the bar, the per-core
// grid, the gauge and the history of the total usage.

// The online processors, or 8 when the system reports fewer than one.
int core_grid_size(long online_processors);

// The time `samples` ticks take when each waits the interval's quiet, to
// the nearest second: what the graph's time axis names.
int32_t history_span_seconds(int32_t samples, const TickInterval& tick);

// The total CPU usage of the last 120 ticks on a fixed 0..100 scale, in
// place of the synthetic series, over the span those ticks take; beside
// it, set aside until time by kind is shown, the shares of system, I/O
// wait and steal time.
void show_total_cpu(XHistoryGraph& graph, const TickInterval& tick);

// The CPU widgets as the dashboard shows them until the first sample: the
// bar titled "Total CPU" and the gauge both at 63, a grid cell per online
// processor, and the graph of the total at the given tick.
void set_up_cpu_widgets(XUsageBar& usage_bar, XCoreGrid& core_grid, XArcGauge& arc_gauge,
                        XHistoryGraph& history_graph, long online_processors,
                        const TickInterval& tick);

// Each widget's part of a sample, its feed in the widget table. The priming
// sample fills every history, so no synthetic sample is left; a tick's
// sample is pushed once. The first sample after the number of processors
// changed during the run re-counts the grid to it, so no cell is left for a
// processor that is gone; at start-up the grid keeps the count the system
// reports, whatever /proc/stat lists. The grid keeps each core's split by
// kind, the graph the mean's system, I/O wait and steal shares.
void feed(XCoreGrid& grid, const CpuSample& sample, bool priming);
void feed(XHistoryGraph& graph, const CpuSample& sample, bool priming);

// The mean usage, limited to the scales of the bar and the gauge; the bar
// also takes the mean's split by kind.
void feed(XUsageBar& usage_bar, const CpuSample& sample, bool priming);
void feed(XArcGauge& arc_gauge, const CpuSample& sample, bool priming);

// Time by kind shown or not: the bar's fill and the grid's bars and tiles
// cut by kind, and the graph's series of system, I/O wait and steal time
// after the total's. Showing it and then not leaves the widgets as they
// were.
void show_time_by_kind(XUsageBar& usage_bar, XCoreGrid& core_grid, XHistoryGraph& history_graph,
                       bool shown);
