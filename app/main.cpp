// cpu-dashboard: a single-window CPU monitor for the X Window System.

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/atoms.hpp"
#include "app/cpu_feed.hpp"
#include "app/dashboard_widgets.hpp"
#include "app/event_loop.hpp"
#include "app/sampling.hpp"
#include "app/screen.hpp"
#include "app/window.hpp"
#include "kit/look.hpp"
#include "kit/style_setup.hpp"
#include "kit/styles.hpp"
#include "options/render_mode.hpp"
#include "options/theme_selection.hpp"
#include "present/back_buffer.hpp"
#include "present/window_state.hpp"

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
    const double scale = screen_scale(display);
    scale_look(scale);
    const DashboardAtoms atoms = intern_atoms(display);
    unsigned long background = window_background(display, screen, theme);
    const WindowPlacement placement =
        initial_placement(work_area(display, screen, atoms), scaled_window_size(scale), scale);
    const WindowSize start_size{placement.width, placement.height};
    MainWindow main_window =
        create_main_window(display, screen, atoms, background, placement,
                           smallest_window_size(start_size, scale), argc, argv);

    StyleRegistry styles = make_style_registry(display, main_window.window);

    DashboardWidgets widgets = make_dashboard_widgets(
        styles, sysconf(_SC_NPROCESSORS_ONLN), dashboard_layout_for(start_size, scale), scale);
    XLoadBadge& load_badge = widgets.load_badge;
    WindowState window_state{false, false, placement.width, placement.height,
                             DefaultDepth(display, screen)};
    Dashboard dashboard =
        dashboard_of(&display, &main_window.window, window_state, widgets, background);

    SamplingState sampling;
    auto feed = [&](const CpuSample& sample, bool priming) {
        feed_core_grid(widgets.core_grid, sample, priming);
        feed_history_graph(widgets.history_graph, sample, priming);
        feed_totals(widgets.usage_bar, widgets.arc_gauge, sample);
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
        if (!handle_expose(display, main_window.window, window_state, event.x, event.y, event.width,
                           event.height))
            redraw(dashboard);
    };
    // A new size gets its layout and a whole frame at once; the exposure
    // that follows is repaired from it.
    handlers.configure = [&](const XEvent& event) {
        if (!follow_window(window_state, event)) return;
        place_dashboard_widgets(
            widgets, dashboard_layout_for({window_state.width, window_state.height}, scale));
        redraw(dashboard);
    };
    handlers.window_change = [&](const XEvent& event) { follow_window(window_state, event); };
    run_event_loop(display, main_window.delete_atom, handlers);

    XCloseDisplay(display);
    return 0;
}
