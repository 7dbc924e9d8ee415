// A jagged line of width 2 as the server draws it (its wide-line code)
// beside the same pixels sent as rectangles of the spans worked out on the
// client, and the client's cost of working them out: a sparkline of a grid
// cell (60 points) and the history graph's line (120 points).

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <vector>

#include "bench/bench_server.hpp"
#include "bench/busy_feed.hpp"
#include "kit/wide_lines.hpp"

namespace {

// A line over `points` columns `step` pixels apart, `height` pixels high,
// its figures from the busy feed.
std::vector<LinePoint> busy_line(int points, int step, int height) {
    BusyFeed feed = make_busy_feed(1);
    std::vector<LinePoint> line;
    for (int i = 0; i < points; ++i) {
        const double usage = advance_busy_feed(feed).front();
        line.push_back({10 + i * step, 10 + static_cast<int>(height * (100 - usage) / 100)});
    }
    return line;
}

const std::vector<LinePoint> sparkline = busy_line(60, 2, 40);
const std::vector<LinePoint> graph_line = busy_line(120, 5, 200);

void BM_WideLineSpans(benchmark::State& state, const std::vector<LinePoint>* line) {
    size_t spans = 0;
    for (auto _ : state) {
        std::vector<LineSpan> result = wide_polyline_spans(*line, 2);
        spans = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["spans"] = static_cast<double>(spans);
}
BENCHMARK_CAPTURE(BM_WideLineSpans, sparkline, &sparkline)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WideLineSpans, graph_line, &graph_line)->Unit(benchmark::kMicrosecond);

struct LineTarget {
    Display* display = bench_server().display;
    Pixmap pixmap = XCreatePixmap(display, DefaultRootWindow(display), 640, 240,
                                  DefaultDepth(display, DefaultScreen(display)));
    GC gc = XCreateGC(display, pixmap, 0, nullptr);
};

LineTarget& line_target() {
    static LineTarget target;
    return target;
}

// Ten lines a frame, each drawn by the server with line width 2.
void BM_ServerWideLine(benchmark::State& state, const std::vector<LinePoint>* line) {
    LineTarget& target = line_target();
    std::vector<XPoint> points;
    for (const LinePoint& p : *line)
        points.push_back({static_cast<short>(p.x), static_cast<short>(p.y)});
    XSetLineAttributes(target.display, target.gc, 2, LineSolid, CapButt, JoinMiter);
    XSync(target.display, False);
    FrameCost cost(bench_server().server.pid());
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i)
            XDrawLines(target.display, target.pixmap, target.gc, points.data(),
                       static_cast<int>(points.size()), CoordModeOrigin);
        XSync(target.display, False);
    }
    cost.report(state);
}
BENCHMARK_CAPTURE(BM_ServerWideLine, sparkline, &sparkline)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ServerWideLine, graph_line, &graph_line)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The same ten lines as the rectangles of their spans, worked out each time.
void BM_ServerSpans(benchmark::State& state, const std::vector<LinePoint>* line) {
    LineTarget& target = line_target();
    XSync(target.display, False);
    FrameCost cost(bench_server().server.pid());
    std::vector<XRectangle> rectangles;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            rectangles.clear();
            for (const LineSpan& span : wide_polyline_spans(*line, 2))
                rectangles.push_back({static_cast<short>(span.x), static_cast<short>(span.y),
                                      static_cast<unsigned short>(span.width), 1});
            XFillRectangles(target.display, target.pixmap, target.gc, rectangles.data(),
                            static_cast<int>(rectangles.size()));
        }
        XSync(target.display, False);
    }
    cost.report(state);
}
BENCHMARK_CAPTURE(BM_ServerSpans, sparkline, &sparkline)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ServerSpans, graph_line, &graph_line)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
