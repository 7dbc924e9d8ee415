// cpu-dashboard: a single-window CPU monitor for the X Window System.

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/atoms.hpp"
#include "app/busiest.hpp"
#include "app/cpu_feed.hpp"
#include "app/dashboard_widgets.hpp"
#include "app/event_loop.hpp"
#include "app/font_wishes.hpp"
#include "app/pointer.hpp"
#include "app/resources.hpp"
#include "app/sampling.hpp"
#include "app/screen.hpp"
#include "app/user_geometry.hpp"
#include "app/window.hpp"
#include "kit/fonts.hpp"
#include "kit/look.hpp"
#include "kit/style_setup.hpp"
#include "kit/styles.hpp"
#include "options/contrast.hpp"
#include "options/render_mode.hpp"
#include "options/theme_selection.hpp"
#include "options/time_by_kind.hpp"
#include "options/toolkit_options.hpp"
#include "options/unknown_arguments.hpp"
#include "options/usage.hpp"
#include "present/dashboard.hpp"
#include "present/window_state.hpp"

namespace {

// What the command line asks for, once its passes have read it.
struct StartOptions {
    ToolkitOptions toolkit;
    std::vector<std::string> arguments;  // those left for the theme
    const Theme* theme = nullptr;
};

std::optional<int> report(const std::string& error) {
    std::fprintf(stderr, "error: %s\n", error.c_str());
    return 2;
}

std::optional<int> print_information(InfoRequest request) {
    bool printed = request == InfoRequest::usage
                       ? print_all(print_usage, stdout, stderr, "usage")
                       : print_all(print_version, stdout, stderr, "version");
    return printed ? 0 : 2;
}

// The X toolkit options with --help and --version (which then win over the
// rest of the command line), the render-mode options, the contrast and
// --kinds, then the theme; what is left is reported and ignored. Gives the status to end with
// when an option asks the program to stop before it touches the display.
std::optional<int> read_options(int argc, char** argv, StartOptions& options) {
    std::vector<std::string> left;
    std::string error;
    if (!take_toolkit_options(argc, argv, options.toolkit, left, error)) return report(error);
    if (options.toolkit.request != InfoRequest::none)
        return print_information(options.toolkit.request);
    std::vector<char*> left_argv;
    for (std::string& argument : left) left_argv.push_back(argument.data());
    if (!parse_render_options(static_cast<int>(left_argv.size()), left_argv.data(),
                              options.arguments, error))
        return report(error);
    std::optional<Contrast> contrast;
    if (!take_contrast_options(options.arguments, contrast, error)) return report(error);
    // Set as the variable, the option wins over the environment and the
    // resources as the other options do.
    if (contrast) setenv("PANELKIT_CONTRAST", *contrast == Contrast::high ? "high" : "normal", 1);
    if (take_kinds_option(options.arguments)) setenv("PANELKIT_KINDS", "on", 1);
    ThemeSelection selection = select_theme(options.arguments);
    if (selection.outcome != ThemeOutcome::go_on) return exit_status(selection.outcome);
    options.theme = selection.theme;
    report_unknown_arguments(scan_theme_arguments(options.arguments).others);
    return std::nullopt;
}

Display* open_display(const ToolkitOptions& toolkit) {
    // The keys the window takes, Escape and q, read the same through the
    // core keyboard mapping, which Xlib fetches at the first key press;
    // leaving the keyboard extension aside spares start-up two round trips.
    XkbIgnoreExtension(True);
    Display* display = XOpenDisplay(toolkit.display ? toolkit.display->c_str() : nullptr);
    if (display == nullptr)
        std::fprintf(stderr, "%s\n",
                     display_failure_message(toolkit.display, std::getenv("DISPLAY")).c_str());
    return display;
}

}  // namespace

int main(int argc, char** argv) {
    StartOptions options;
    if (std::optional<int> status = read_options(argc, argv, options)) return *status;

    Display* display = open_display(options.toolkit);
    if (display == nullptr) return 1;
    // Resources fill in the variables the environment leaves unset, before
    // any of them is read; a theme resource may name the theme that the
    // command line and the environment left open.
    XrmDatabase resources = resource_database(display, options.toolkit.resource_lines);
    fill_variables_from_database(resources, options.toolkit.instance_name);
    fill_window_options_from_database(resources, options.toolkit);
    const Theme* theme = options.theme;
    if (theme == nullptr) theme = select_theme(options.arguments).theme;
    apply_theme_look(theme);
    // The readable look's fonts are chosen among the server's bitmaps, whose
    // list comes back during the round trips below.
    request_bitmap_fonts(display);
    int screen = DefaultScreen(display);
    const double asked_scale = screen_scale(resources);
    XrmDestroyDatabase(resources);
    const DashboardAtoms atoms = intern_atoms(display);
    unsigned long background = window_background(display, screen, theme);
    // Planned with a title bar's room above the window, then again with the
    // frame the window manager says it will put around it; -geometry has
    // the last word.
    const Rect area = work_area(display, screen, atoms);
    const Rect whole_screen{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
    auto plan = [&](const FrameExtents& frame) {
        const WindowStart start = plan_window_start(area, asked_scale, frame);
        return std::pair{start.scale, place_by_geometry(start.placement, options.toolkit.geometry,
                                                        whole_screen, area, start.scale)};
    };
    double scale = 1.0;
    UserPlacement user_placement;
    std::tie(scale, user_placement) = plan(assumed_frame(asked_scale));
    MainWindow main_window =
        create_main_window(display, screen, atoms, background, user_placement.placement,
                           window_title(options.toolkit));
    if (auto frame = frame_extents(display, main_window.window, atoms))
        std::tie(scale, user_placement) = plan(*frame);
    scale_look(scale);
    const WindowPlacement& placement = user_placement.placement;
    const WindowSize start_size{placement.width, placement.height};
    map_main_window(display, main_window, atoms, user_placement,
                    smallest_window_size(start_size, scale), options.toolkit, argc, argv);

    // The widgets are placed before the styles are added, so that every
    // font of the first frame and of the styles is asked for at once.
    StyleRegistry styles = bound_style_registry(display, main_window.window);
    const TickInterval tick = options.toolkit.update.value_or(TickInterval{});
    DashboardWidgets widgets =
        make_dashboard_widgets(styles, sysconf(_SC_NPROCESSORS_ONLN), start_size, scale, tick);
    const std::vector<DashboardWidget> table = widget_table(widgets);
    prefetch_dashboard_fonts(display, table, {dashboard_style_font});
    add_dashboard_styles(styles);
    XLoadBadge& load_badge = widgets.load_badge;
    // Time by kind from the start when --kinds, the variable or the resource
    // asks for it; the key k turns it on and off.
    bool time_by_kind = kinds_from_environment(std::getenv("PANELKIT_KINDS"));
    auto show_kinds = [&] {
        show_time_by_kind(widgets.usage_bar, widgets.core_grid, widgets.history_graph,
                          time_by_kind);
    };
    show_kinds();
    WindowState window_state{false, false, placement.width, placement.height,
                             DefaultDepth(display, screen)};
    Dashboard dashboard =
        dashboard_of(display, main_window.window, window_state, table, background);

    SamplingState sampling;
    auto feed = [&](const CpuSample& sample, bool priming) {
        feed_widgets(table, sample, priming);
    };
    if (auto sample = prime_sampling(sampling)) feed(*sample, true);

    // The load files are read only for a frame that can be seen: while the
    // window is hidden, a tick reads /proc/stat alone, for the histories.
    auto redraw_with_present_load = [&] {
        refresh_load(load_badge, sampling.load_files);
        redraw(dashboard);
    };
    redraw_with_present_load();

    LoopHandlers handlers;
    CpuSample tick_sample;
    // A layout changed under the pointer at rest names the core now under it.
    auto point_grid_again = [&] {
        return point_grid_at(widgets.core_grid,
                             pointer_on_window(display, main_window.window,
                                               {window_state.width, window_state.height}));
    };
    // The busiest processes, read only while the pointer rests over the
    // bar, the gauge or the graph and a frame shows them.
    ProcessWatch process_watch;
    XHistoryGraph& graph = widgets.history_graph;
    handlers.tick = [&] {
        const int32_t cores = widgets.core_grid.core_count;
        if (take_sample(sampling, tick_sample)) feed(tick_sample, false);
        if (widgets.core_grid.core_count != cores) point_grid_again();
        frame_due(window_state);
        if (!shows_frames(window_state)) return;
        if (process_watch.watching)
            graph.longer_titles =
                busiest_titles(graph.title, busiest_since_last_read(process_watch, 3));
        redraw_with_present_load();
    };
    handlers.button_press = [&](const XButtonEvent& event) {
        if (load_badge.handle_press(event)) redraw(dashboard);
    };
    bool whole_frame_shown = false;
    handlers.expose = [&](const XExposeEvent& event) {
        if (!handle_expose(dashboard, event.x, event.y, event.width, event.height))
            redraw(dashboard);
        if (!std::exchange(whole_frame_shown, true)) keep_pixels_when_exposed(display, main_window);
    };
    // A new size gets its layout and a whole frame at once; the exposure
    // that follows is repaired from it.
    handlers.configure = [&](const XEvent& event) {
        const WindowSize before{window_state.width, window_state.height};
        if (!follow_window(window_state, event)) return;
        fill_uncovered_strips(display, main_window, before,
                              {window_state.width, window_state.height});
        place_widgets(table, {window_state.width, window_state.height}, scale);
        prefetch_dashboard_fonts(display, table);
        if (point_grid_again()) prefetch_dashboard_fonts(display, table);
        redraw(dashboard);
    };
    // Uncovered or mapped again after ticks it did not draw: the present
    // figures at once, not the frame it last drew.
    handlers.window_change = [&](const XEvent& event) {
        follow_window(window_state, event);
        if (shows_again_after_missed_frames(window_state)) redraw_with_present_load();
    };
    // The grid's title line names the core under the pointer; over the
    // totals, the graph's names the busiest processes from the next tick on.
    handlers.pointer = [&](std::optional<XPoint> point) {
        const bool over_totals = point && over_the_totals(widgets, *point);
        const bool titles_go = !over_totals && !graph.longer_titles.empty();
        watch_processes(process_watch, over_totals);
        if (titles_go) graph.longer_titles.clear();
        if (point_grid_at(widgets.core_grid, point) || titles_go) redraw(dashboard);
    };
    // A frame is sent once the server has taken the one before; one missed
    // meanwhile is drawn, as things are then, when it has.
    dashboard.pacing.enabled = true;
    handlers.before_wait = [&] {
        if (take_missed_frame(display, dashboard.pacing)) redraw_with_present_load();
    };
    handlers.time_by_kind_key = [&] {
        time_by_kind = !time_by_kind;
        show_kinds();
        redraw(dashboard);
    };
    run_event_loop(display, main_window.delete_atom, handlers, tick);

    XCloseDisplay(display);
    return 0;
}
