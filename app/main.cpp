// cpu-dashboard: a single-window CPU monitor for the X Window System.

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/cpu_feed.hpp"
#include "app/event_loop.hpp"
#include "app/sampling.hpp"
#include "app/window.hpp"
#include "kit/look.hpp"
#include "kit/style_setup.hpp"
#include "kit/styles.hpp"
#include "options/render_mode.hpp"
#include "options/theme_selection.hpp"
#include "present/back_buffer.hpp"
#include "present/dashboard.hpp"
#include "widgets/arc_gauge.hpp"
#include "widgets/core_grid.hpp"
#include "widgets/dashboard_layout.hpp"
#include "widgets/history_graph.hpp"
#include "widgets/load_badge.hpp"
#include "widgets/usage_bar.hpp"

namespace {

// The render-mode options, then the theme. Gives the status to end with
// when an option asks the program to stop before it touches the display.
std::optional<int> read_options(int argc, char** argv, const Theme*& theme) {
    std::vector<std::string> arguments;
    std::string error;
    if (!parse_render_options(argc, argv, arguments, error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 2;
    }
    ThemeSelection selection = select_theme(arguments);
    if (selection.outcome != ThemeOutcome::go_on) return exit_status(selection.outcome);
    theme = selection.theme;
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    const Theme* theme = nullptr;
    if (std::optional<int> status = read_options(argc, argv, theme)) return *status;
    apply_theme_look(theme);

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 1;
    int screen = DefaultScreen(display);
    MainWindow main_window =
        create_main_window(display, screen, window_background(display, screen, theme));

    StyleRegistry styles = make_style_registry(display, main_window.window);

    XLoadBadge load_badge = make_load_badge(widget_place(styles, dashboard_layout.load_badge));
    XUsageBar usage_bar = make_usage_bar(widget_place(styles, dashboard_layout.usage_bar));
    XCoreGrid core_grid = make_core_grid(widget_place(styles, dashboard_layout.core_grid));
    XArcGauge arc_gauge = make_arc_gauge(widget_place(styles, dashboard_layout.arc_gauge));
    XHistoryGraph history_graph =
        make_history_graph(widget_place(styles, dashboard_layout.history_graph));
    set_up_cpu_widgets(usage_bar, core_grid, arc_gauge, history_graph,
                       sysconf(_SC_NPROCESSORS_ONLN));

    Dashboard dashboard{.display = &display,
                        .window = &main_window.window,
                        .load_badge = &load_badge,
                        .usage_bar = &usage_bar,
                        .core_grid = &core_grid,
                        .arc_gauge = &arc_gauge,
                        .history_graph = &history_graph};

    SamplingState sampling;
    auto feed = [&](const CpuSample& sample, bool priming) {
        feed_core_grid(core_grid, sample, priming);
        feed_history_graph(history_graph, sample, priming);
        feed_totals(usage_bar, arc_gauge, sample);
    };
    if (auto sample = prime_sampling(sampling)) feed(*sample, true);

    refresh_load(load_badge);
    redraw(dashboard);

    LoopHandlers handlers;
    handlers.tick = [&] {
        if (auto sample = take_sample(sampling)) feed(*sample, false);
        refresh_load(load_badge);
        redraw(dashboard);
    };
    handlers.button_press = [&](const XButtonEvent& event) {
        if (load_badge.handle_press(event)) redraw(dashboard);
    };
    handlers.expose = [&](const XExposeEvent& event) {
        if (!handle_expose(display, main_window.window, event.x, event.y, event.width,
                           event.height))
            redraw(dashboard);
    };
    run_event_loop(display, main_window.delete_atom, handlers);

    XCloseDisplay(display);
    return 0;
}
