#pragma once

// The dashboard's five widgets on a window of their own, fed a fixed run of
// samples and load figures, for the checks and benchmarks that must draw
// the same frames on every run. The caller selects the theme and the look
// first, as start-up does.

#include <X11/Xlib.h>

#include <algorithm>

#include "app/cpu_feed.hpp"
#include "app/dashboard_widgets.hpp"
#include "app/window.hpp"
#include "kit/style_setup.hpp"
#include "options/themes.hpp"
#include "present/dashboard.hpp"
#include "tests/support/style_registry.hpp"
#include "tests/support/x_client.hpp"

struct DashboardScene {
    Display* display;
    unsigned long background;
    Window window;
    StyleRegistry styles;
    DashboardWidgets widgets;
    int spread;      // every per-core figure lies in 0 .. spread - 1
    int busy_every;  // the cores in between stay idle
    int ticks = 0;
    WindowState shown;  // the scene's windows, mapped and in view

    // Eight processors (or as many as asked for, every `busy_every`-th of
    // them busy) whatever the machine has, so that runs compare, and `ticks`
    // samples already fed; laid out for a window of the given size at the
    // given scale (which the caller gave the look too).
    DashboardScene(Display* connection, const Theme* theme, int sample_spread, int ticks_fed,
                   WindowSize size = default_window_size, double scale = 1.0, int processors = 8,
                   int busy_every_nth = 1)
        : display(connection),
          background(window_background(display, DefaultScreen(display), theme)),
          window(mapped_window(display, background, 0, 0, size.width, size.height)),
          styles(make_style_registry(display, window)),
          widgets(make_dashboard_widgets(styles, processors, size, scale)),
          spread(sample_spread),
          busy_every(busy_every_nth),
          shown{true, false, size.width, size.height,
                DefaultDepth(display, DefaultScreen(display))} {
        for (int k = 0; k < ticks_fed; ++k) tick();
        set_load(0.42);
    }

    // The next tick's sample: jagged per-core figures and their mean, each
    // busy share split 6 : 3 : 1 into user, system and steal time, with some
    // I/O wait beside it.
    CpuSample next_sample() {
        CpuSample sample;
        int cores = widgets.core_grid.core_count;
        for (int core = 0; core < cores; ++core) {
            const double usage = core % busy_every == 0 ? (ticks * 37 + core * 53) % spread : 0;
            sample.usage.push_back(usage);
            sample.mean += usage / cores;
            const CpuTimeShares kinds{.user = usage * 0.6,
                                      .system = usage * 0.3,
                                      .iowait = std::min(100.0 - usage, (core % 3) * 4.0),
                                      .steal = usage * 0.1};
            sample.kinds.push_back(kinds);
            sample.mean_kinds.user += kinds.user / cores;
            sample.mean_kinds.system += kinds.system / cores;
            sample.mean_kinds.iowait += kinds.iowait / cores;
            sample.mean_kinds.steal += kinds.steal / cores;
        }
        ++ticks;
        return sample;
    }

    void tick() { feed_widgets(widget_table(widgets), next_sample(), false); }

    // The 1-minute load over one processor, so that it sets the level alone.
    void set_load(double load1) {
        widgets.load_badge.load1 = load1;
        widgets.load_badge.load5 = 0.37;
        widgets.load_badge.load15 = 0.30;
        widgets.load_badge.uptime_seconds = 3 * 86400 + 4 * 3600 + 5 * 60;
        widgets.load_badge.cores = 1;
    }

    // The record a redraw of these widgets on `target`, a window of the
    // scene's size, walks, with a frame of its own: kept, it draws the next
    // frames in part.
    Dashboard dashboard_on(Window target) {
        return dashboard_of(display, target, shown, widget_table(widgets), background);
    }
};
