// cpu-dashboard: a single-window CPU monitor for the X Window System.

#include <X11/Xlib.h>

#include <vector>

#include "app/event_loop.hpp"
#include "app/sampling.hpp"
#include "app/style_setup.hpp"
#include "app/window.hpp"
#include "kit/look.hpp"
#include "kit/styles.hpp"

namespace {

// Stand-in for the CPU widgets until they exist: the latest figures.
struct CpuFigures {
    std::vector<double> core_usage;
    double total = 0.0;
};

void feed(CpuFigures& figures, const CpuSample& sample) {
    figures.core_usage = sample.usage;
    figures.total = sample.mean;
}

}  // namespace

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    // Options and theme selection: to come.
    apply_theme_look(nullptr);

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 1;
    int screen = DefaultScreen(display);
    MainWindow main_window = create_main_window(display, screen, WhitePixel(display, screen));

    StyleRegistry styles = make_style_registry(display, main_window.window);
    // Widgets: to come.
    // Dashboard record: to come.

    CpuFigures figures;
    SamplingState sampling;
    if (auto sample = prime_sampling(sampling)) feed(figures, *sample);

    // Load refresh and first frame: to come.

    LoopHandlers handlers;
    handlers.tick = [&] {
        if (auto sample = take_sample(sampling)) feed(figures, *sample);
    };
    run_event_loop(display, main_window.delete_atom, handlers);

    XCloseDisplay(display);
    return 0;
}
