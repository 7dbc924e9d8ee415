// The complete dashboard run as a user would, on a private Xvfb, watched
// from outside: every widget in its place and in its colours, the core
// grid answering load on one core, the history graph scrolling.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "app/cpu_feed.hpp"
#include "app/dashboard_widgets.hpp"
#include "kit/fonts.hpp"
#include "kit/theme_colors.hpp"
#include "tests/support/placed_widgets.hpp"
#include "tests/support/process.hpp"
#include "tests/support/wait.hpp"
#include "tests/support/window_image.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"
#include "widgets/core_grid_layout.hpp"
#include "widgets/dashboard_layout.hpp"
#include "widgets/history_graph_layout.hpp"

using namespace std::chrono_literals;

namespace {

const Rgb white{255, 255, 255};
const Rgb red{210, 40, 30};
const Rgb green{0, 170, 70};
const Rgb frame{60, 60, 60};  // the "default" style's outline without a theme

// The five widgets' rectangles: badge, bar, grid, gauge, graph.
const WidgetRect widget_rects[5] = {load_badge_needs.place, usage_bar_needs.place,
                                    core_grid_needs.place, arc_gauge_needs.place,
                                    history_graph_needs.place};

// A child that keeps one processor busy until it is killed.
class BusyCore {
  public:
    explicit BusyCore(int cpu) {
        pid_ = fork();
        if (pid_ == 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(cpu, &set);
            sched_setaffinity(0, sizeof set, &set);
            volatile unsigned long spins = 0;
            while (true) spins = spins + 1;
        }
    }
    ~BusyCore() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    BusyCore(const BusyCore&) = delete;
    BusyCore& operator=(const BusyCore&) = delete;

  private:
    pid_t pid_ = -1;
};

// The last processor this process may run on, and its place among the
// processor lines of /proc/stat, which is its cell in the grid.
struct TestCore {
    int cpu = -1;
    int cell = -1;
};

TestCore pick_core() {
    TestCore core;
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return core;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) core.cpu = cpu;
    }
    std::ifstream stat("/proc/stat");
    std::string word, rest;
    for (int index = 0; stat >> word && std::getline(stat, rest);) {
        if (word.rfind("cpu", 0) != 0 || word == "cpu") continue;
        if (word == "cpu" + std::to_string(core.cpu)) core.cell = index;
        ++index;
    }
    return core;
}

// Where the history graph's plot, grid lines and first legend swatch lie.
struct GraphPlaces {
    int plot_left, plot_top, plot_width, plot_height;
    std::array<int, 5> grid_y;
    int swatch_x, swatch_y;
};

class CompleteDashboard : public testing::Test {
  protected:
    void SetUp() override { display_ = server_.open(); }
    void TearDown() override {
        process_.reset();
        XCloseDisplay(display_);
    }

    // Starts the dashboard and waits until its first frame is on the screen,
    // which outlines the cells in `muted`.
    void start(const std::vector<std::string>& args, Rgb muted) {
        process_ = std::make_unique<DashboardProcess>(
            args, EnvChanges{{"DISPLAY", server_.display_name()},
                             {"PANELKIT_THEME", std::nullopt},
                             {"PANELKIT_ROUNDED", std::nullopt},
                             {"PANELKIT_RENDER_MODE", std::nullopt},
                             {"PANELKIT_NO_CACHE", std::nullopt}});
        window_ = wait_for_window(display_, "CPU Dashboard - monitor");
        ASSERT_NE(window_, 0u) << "the dashboard window did not appear";
        grid_ = placed_core_grid();
        grid_.set_core_count(core_grid_size(sysconf(_SC_NPROCESSORS_ONLN)));
        grid_layout_ = core_grid_layout(grid_, TextMetrics{}, TextMetrics{});
        graph_places_ = dashboard_graph_places();
        muted_ = muted;
        ASSERT_NE(capture(), nullptr) << "no finished frame appeared";
    }

    // A read-back of a frame once one is on the window: the plot's outline,
    // the last thing the last widget draws, is there in every frame shown.
    std::unique_ptr<WindowImage> capture() {
        const GraphPlaces& plot = graph_places_;
        std::unique_ptr<WindowImage> image;
        bool finished = wait_until(5s, [&] {
            image = std::make_unique<WindowImage>(display_, window_, 1024, 768);
            return image->at(plot.plot_left + plot.plot_width, plot.plot_top + 20) == muted_;
        });
        if (!finished) image.reset();
        return image;
    }

    // The graph laid out with the fonts the dashboard gets from the same
    // server.
    GraphPlaces dashboard_graph_places() {
        Display* display = server_.open();
        XHistoryGraph graph = placed_history_graph();
        show_total_cpu(graph, TickInterval{});
        graph.append_sample(0.0);
        HistoryGraphGeometry sizes = history_graph_geometry(graph);
        HistoryGraphLayout layout =
            history_graph_layout(graph, text_metrics(fixed_font(display, sizes.title_size, true)),
                                 text_metrics(fixed_font(display, sizes.legend_size, false)),
                                 text_metrics(fixed_font(display, sizes.axis_size, false)));
        close_display(display);
        const PlacedLegendLine& entry = layout.legend.at(0);
        return GraphPlaces{layout.plot_left, layout.plot_top, layout.plot_width, layout.plot_height,
                           layout.grid_y,    entry.swatch_x,  entry.swatch_y};
    }

    // Every cell outlined, every graph line where the layout puts it.
    void expect_grid_and_graph_colours(const WindowImage& image, Rgb muted, Rgb border) {
        for (size_t core = 0; core < grid_layout_.cells.size(); ++core) {
            const CoreCell& cell = grid_layout_.cells[core];
            EXPECT_EQ(image.at(cell.x, cell.y + cell.height / 2), muted) << "cell " << core;
            EXPECT_EQ(image.at(cell.x + cell.width, cell.y + cell.height / 2), muted)
                << "cell " << core;
        }
        const GraphPlaces& plot = graph_places_;
        EXPECT_EQ(image.at(plot.plot_left, plot.plot_top + 20), muted) << "plot outline";
        EXPECT_EQ(image.at(plot.plot_left + plot.plot_width, plot.plot_top + 20), muted);
        EXPECT_EQ(image.at(plot.plot_left + 40, plot.plot_top), muted);
        // The flat start of the series may lie on one inner grid line and
        // hide it, but never on two.
        int grid_lines_seen = 0;
        for (int i = 1; i < 4; ++i)
            grid_lines_seen += image.at(plot.plot_left + 40, plot.grid_y[i]) == border;
        EXPECT_GE(grid_lines_seen, 2) << "inner grid lines in the border colour";
        // The legend's swatch in the series colour.
        EXPECT_EQ(image.count(green, plot.swatch_x, plot.swatch_y, 18, 4), 18 * 4);
    }

    // The topmost row of the series line in a column of the plot.
    int line_top(const WindowImage& image, int x) {
        const GraphPlaces& plot = graph_places_;
        for (int y = plot.plot_top - 2; y <= plot.plot_top + plot.plot_height + 2; ++y) {
            if (image.at(x, y) == green) return y;
        }
        return -1;
    }

    Xvfb server_;
    Display* display_ = nullptr;
    std::unique_ptr<DashboardProcess> process_;
    Window window_ = 0;
    XCoreGrid grid_ = placed_core_grid();
    CoreGridLayout grid_layout_;
    GraphPlaces graph_places_;
    Rgb muted_;
};

}  // namespace

TEST_F(CompleteDashboard, TheDefaultLookShowsEveryWidgetInItsPlace) {
    start({}, Rgb{150, 150, 150});
    auto image = capture();
    for (const WidgetRect& r : widget_rects) {
        SCOPED_TRACE("widget at " + std::to_string(r.x1) + ", " + std::to_string(r.y1));
        int middle_x = (r.x1 + r.x2) / 2;
        int middle_y = (r.y1 + r.y2) / 2;
        EXPECT_EQ(image->at(middle_x, r.y1), frame);
        EXPECT_EQ(image->at(middle_x, r.y2), frame);
        EXPECT_EQ(image->at(r.x2, middle_y), frame);
        // Nothing strays into the margins and gaps around it.
        EXPECT_EQ(image->at(middle_x, r.y1 - 1), white);
        EXPECT_EQ(image->at(middle_x, r.y2 + 1), white);
        EXPECT_EQ(image->at(r.x2 + 1, middle_y), white);
        EXPECT_EQ(image->at(r.x1 - 1, middle_y), white);
    }
    EXPECT_EQ(image->at(8, 8), white);
    EXPECT_EQ(image->at(1016, 760), white);
    expect_grid_and_graph_colours(*image, Rgb{150, 150, 150}, Rgb{225, 225, 225});
    EXPECT_EQ(process_->out(), "");
    EXPECT_EQ(process_->err(), "");
}

TEST_F(CompleteDashboard, ThemesColourTheGridAndTheGraphOnCards) {
    for (const char* name : {"tokyo-night", "github-light"}) {
        SCOPED_TRACE(name);
        const Theme* theme = find_theme(name);
        ASSERT_NE(theme, nullptr);
        start({"--theme", name}, to_rgb(theme->muted));
        auto image = capture();
        Rgb background = to_rgb(theme->background);
        EXPECT_EQ(image->at(8, 8), background);
        EXPECT_EQ(image->at(1016, 760), background);
        for (const WidgetRect& r : widget_rects) {
            SCOPED_TRACE("widget at " + std::to_string(r.x1) + ", " + std::to_string(r.y1));
            // A card: its rounded corner leaves the square corner uncovered
            // and unoutlined, while its body is painted.
            EXPECT_NE(image->at(r.x1, r.y1), to_rgb(theme->muted));
            EXPECT_NE(image->at((r.x1 + r.x2) / 2, r.y2 - 2), background);
        }
        expect_grid_and_graph_colours(*image, to_rgb(theme->muted), to_rgb(theme->border));
        press_key(display_, window_, XK_Escape);
        EXPECT_EQ(process_->wait_exit(5s), 0);
        process_.reset();
    }
}

TEST_F(CompleteDashboard, ABusyCoreTurnsRedAndTheHistoryScrolls) {
    TestCore core = pick_core();
    ASSERT_GE(core.cpu, 0);
    start({}, Rgb{150, 150, 150});
    ASSERT_GE(core.cell, 0);
    ASSERT_LT(core.cell, int(grid_layout_.cells.size()));
    const CoreCell& cell = grid_layout_.cells[core.cell];
    auto label_is_red = [&](const WindowImage& image) {
        return image.count(red, cell.label_x, cell.y + 1,
                           cell.box_x + cell.box_width - cell.label_x,
                           cell.box_y - cell.y - 2) > 10;
    };

    BusyCore busy(core.cpu);
    std::unique_ptr<WindowImage> image;
    bool turned_red = wait_until(8s, [&] {
        image = capture();
        return image != nullptr && label_is_red(*image);
    });
    ASSERT_TRUE(turned_red) << "core " << core.cpu << " never turned red";
    // Its sparkline has climbed to the top fifth of its box at the right end.
    EXPECT_GT(image->count(red, cell.box_x + cell.box_width * 3 / 4, cell.box_y - 1,
                           cell.box_width / 4 + 1, cell.box_height / 5 + 2),
              0);

    // One busy core of n lifts the mean to at least 80 / n percent: the
    // newest part of the line rises, and the rise travels left tick by tick.
    const GraphPlaces& plot = graph_places_;
    int n = int(grid_layout_.cells.size());
    int lift = int(0.8 / n * plot.plot_height) - 2;
    if (lift < 4) GTEST_SKIP() << "one core of " << n << " barely moves the history line";
    int plot_bottom = plot.plot_top + plot.plot_height;
    // Where the raised run of columns that ends at the newest value begins.
    auto raised_from = [&](const WindowImage& picture) {
        auto raised = [&](int column) {
            int top = line_top(picture, column);
            return top >= 0 && top <= plot_bottom - lift;
        };
        int x = plot.plot_left + plot.plot_width - 2;
        if (!raised(x)) return -1;
        while (x > plot.plot_left + 1 && raised(x - 1)) --x;
        return x;
    };
    bool risen = wait_until(4s, [&] {
        image = capture();
        return image != nullptr && raised_from(*image) > 0;
    });
    ASSERT_TRUE(risen) << "the newest values of the line do not show the load";
    int first = raised_from(*image);
    std::this_thread::sleep_for(1600ms);
    std::unique_ptr<WindowImage> later = capture();
    ASSERT_NE(later, nullptr);
    int second = raised_from(*later);
    ASSERT_GT(second, 0);
    // Unless the machine was busy all along and the line is raised throughout.
    if (first > plot.plot_left + 2) {
        EXPECT_LT(second, first) << "the rise did not move left";
    }
    EXPECT_TRUE(label_is_red(*later));
}
