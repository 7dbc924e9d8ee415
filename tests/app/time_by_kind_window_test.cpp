// The real dashboard over a /proc of its own (bound over the real one in a
// private mount namespace, root only), driven by XTest and read back: the
// key k shows time by kind and k again the frame as it was, and the pointer
// over the totals names the busiest process in the history's title line,
// leaving out one that ended.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/fonts.hpp"
#include "tests/support/bound_files.hpp"
#include "tests/support/placed_widgets.hpp"
#include "tests/support/process.hpp"
#include "tests/support/wait.hpp"
#include "tests/support/window_image.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"
#include "widgets/history_graph_layout.hpp"

using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;

constexpr int window_width = 1024;
constexpr int window_height = 768;
const Rgb white{255, 255, 255};
const Rgb text_rgb{20, 20, 20};  // the default style's text

// A /proc with what the dashboard reads: two processors whose counters stay
// as they are (so every frame is the same), the load, the uptime, and the
// processes' stat files; its own entries, self and thread-self, the real
// ones.
class FixtureProc {
  public:
    FixtureProc() {
        char name[] = "/tmp/cpu-dashboard-proc-XXXXXX";
        root_ = mkdtemp(name);
        write("stat",
              "cpu  200 0 100 1000 0 0 0 0 0 0\n"
              "cpu0 100 0 50 500 0 0 0 0 0 0\n"
              "cpu1 100 0 50 500 0 0 0 0 0 0\n"
              "intr 0\nctxt 0\n");
        write("loadavg", "0.50 0.40 0.30 1/100 1234\n");
        write("uptime", "1000.00 900.00\n");
        write("online", "0-1\n");
        // The process's own entries, which the sanitizers and the loader
        // read, come from the real /proc, bound beside the fixture's.
        fs::create_directory(root_ / "real");
        fs::create_directory_symlink("real/self", root_ / "self");
        fs::create_directory_symlink("real/thread-self", root_ / "thread-self");
    }
    ~FixtureProc() { fs::remove_all(root_); }
    FixtureProc(const FixtureProc&) = delete;
    FixtureProc& operator=(const FixtureProc&) = delete;

    void set_process(int pid, const std::string& name, long ticks) const {
        fs::create_directories(root_ / std::to_string(pid));
        write(std::to_string(pid) + "/stat", std::to_string(pid) + " (" + name +
                                                 ") R 1 1 1 0 -1 0 0 0 0 0 " +
                                                 std::to_string(ticks) + " 0 0 0 20 0 1 0 10\n");
    }
    void end_process(int pid) const { fs::remove_all(root_ / std::to_string(pid)); }
    std::string path() const { return root_.string(); }
    std::string online() const { return (root_ / "online").string(); }
    std::string real() const { return (root_ / "real").string(); }

  private:
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(root_ / name) << text;
    }
    fs::path root_;
};

struct WindowRun {
    Display* display;
    Window window;
    const FixtureProc& proc;
};

// Runs the dashboard over the fixture in the plain look and hands its
// window to the check.
void run_over(const std::function<void(const WindowRun&)>& check) {
    FixtureProc proc;
    // In this order: the real /proc inside the fixture, then the fixture
    // over it.
    BoundFiles bound{{"/proc", proc.real()},
                     {proc.path(), "/proc"},
                     {proc.online(), "/sys/devices/system/cpu/online"}};
    if (auto reason = why_files_cannot_be_bound(bound)) GTEST_SKIP() << *reason;
    Xvfb server;
    Display* display = server.open();
    DashboardProcess dashboard({},
                               {{"DISPLAY", server.display_name()},
                                {"PANELKIT_THEME", std::nullopt},
                                {"PANELKIT_ROUNDED", std::nullopt},
                                {"PANELKIT_SCALE", "1"},
                                {"PANELKIT_KINDS", std::nullopt},
                                {"PANELKIT_RENDER_MODE", std::nullopt}},
                               ChildSetup{bound, ""});
    Window window = wait_for_window(display, "CPU Dashboard - monitor");
    ASSERT_NE(window, 0u) << dashboard.err();
    check(WindowRun{display, window, proc});
    press_key(display, window, XK_Escape);
    EXPECT_EQ(dashboard.wait_exit(5s), 0);
    EXPECT_EQ(dashboard.err(), "");
    close_display(display);
}

std::vector<unsigned long> window_pixels(const WindowRun& run) {
    return pixel_values(run.display, run.window, window_width, window_height);
}

// The frame once two read-backs half a second apart agree: the feed stays
// as it is, so the frame does once drawn.
std::vector<unsigned long> settled_frame(const WindowRun& run) {
    std::vector<unsigned long> last = window_pixels(run);
    std::vector<unsigned long> now;
    wait_until(5s, [&] {
        usleep(500000);
        now = window_pixels(run);
        return std::exchange(last, now) == now;
    });
    return now;
}

// Whether the graph's title band shows the ink of `text` where the graph
// draws its title, over the text's own columns alone (with `whole`, over
// the band's whole width, nothing else).
bool title_starts_with(const WindowRun& run, const std::string& text, bool whole) {
    XHistoryGraph graph = placed_history_graph();
    graph.title = "Total CPU history";
    const FontSource fonts = [&run](int size, bool bold) -> const XFontStruct* {
        return fixed_font(run.display, size, bold);
    };
    const HistoryGraphGeometry geometry = fitted_history_graph_geometry(graph, fonts);
    const XFontStruct* font = fixed_font(run.display, geometry.title_size, true);
    if (font == nullptr) return false;
    const TextMetrics metrics = text_metrics(font);
    const int x = graph.x1 + 8;
    const int baseline = graph.y1 + metrics.ascent + 4;
    const int top = graph.y1 + 1;
    const int height = geometry.title_size + 6;
    const int width = whole ? graph.x2 - 1 - x : metrics.width(text);
    const int screen = DefaultScreen(run.display);
    Pixmap reference = XCreatePixmap(run.display, RootWindow(run.display, screen), width, height,
                                     DefaultDepth(run.display, screen));
    GC gc = XCreateGC(run.display, reference, 0, nullptr);
    XSetForeground(run.display, gc, WhitePixel(run.display, screen));
    XFillRectangle(run.display, reference, gc, 0, 0, width, height);
    XSetForeground(run.display, gc, BlackPixel(run.display, screen));
    XSetFont(run.display, gc, font->fid);
    XDrawString(run.display, reference, gc, 0, baseline - top, text.data(),
                static_cast<int>(text.size()));
    XSync(run.display, False);
    const WindowImage ink(run.display, reference, width, height);
    const WindowImage image(run.display, run.window, window_width, window_height);
    bool same = true;
    for (int row = 0; row < height && same; ++row)
        for (int column = 0; column < width && same; ++column)
            same = (ink.at(column, row) != white) == (image.at(x + column, top + row) == text_rgb);
    XFreeGC(run.display, gc);
    XFreePixmap(run.display, reference);
    return same;
}

}  // namespace

TEST(TimeByKindWindow, TheKeyKShowsTimeByKindAndAgainTheFrameAsItWas) {
    run_over([](const WindowRun& run) {
        const std::vector<unsigned long> never = settled_frame(run);
        press_key(run.display, run.window, XK_k);
        EXPECT_TRUE(wait_until(5s, [&] { return window_pixels(run) != never; }))
            << "k changed nothing";
        press_key(run.display, run.window, XK_k);
        EXPECT_TRUE(wait_until(5s, [&] { return window_pixels(run) == never; }))
            << "k twice is not the frame of never";
    });
}

TEST(TimeByKindWindow, ThePointerOverTheTotalsNamesTheBusiestProcessesButNotOneThatEnded) {
    run_over([](const WindowRun& run) {
        run.proc.set_process(100, "my (odd) name", 1000);
        run.proc.set_process(200, "gone", 1000);
        settled_frame(run);
        EXPECT_TRUE(title_starts_with(run, "Total CPU history", true));
        const WidgetRect& graph = history_graph_needs.place;
        move_pointer(run.display, run.window, (graph.x1 + graph.x2) / 2, graph.y2 - 40);
        // The table is read when the pointer comes; the one that ends
        // after it, however busy before, is left out.
        usleep(300000);
        run.proc.end_process(200);
        long ticks = 1000;
        const std::string named = "Total CPU history \xB7 busiest: my (odd) name ";
        EXPECT_TRUE(wait_until(8s,
                               [&] {
                                   run.proc.set_process(100, "my (odd) name", ticks += 10);
                                   usleep(200000);
                                   return title_starts_with(run, named, false);
                               }))
            << "the title does not begin \"" << named << '"';
        move_pointer(run.display, run.window, -50, -50);
        EXPECT_TRUE(wait_until(5s, [&] {
            return title_starts_with(run, "Total CPU history", true);
        })) << "the title did not come back";
    });
}
