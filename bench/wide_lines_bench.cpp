// A jagged line of width 2 as the server draws it (its wide-line code)
// beside the same pixels sent as rectangles of the spans worked out on the
// client, and the client's cost of working them out: a sparkline of a grid
// cell (60 points) and the history graph's line (120 points). Then a busy
// grid cell's sparkline, at scale 1 and 2, in each form its pixels can be
// sent in: the server's wide line, the spans' union as rectangles rows
// alike joined, and a bitmap of its box filled through as a stipple.

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <algorithm>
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
    LineShapes shapes;  // kept from one drawing to the next, as a frame keeps them
    for (auto _ : state) {
        std::vector<LineSpan> result = wide_polyline_spans(*line, 2, shapes);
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

// Ten lines a frame, each drawn by the server at the line width given.
void time_server_lines(benchmark::State& state, const std::vector<LinePoint>& line, int width) {
    LineTarget& target = line_target();
    std::vector<XPoint> points;
    for (const LinePoint& p : line)
        points.push_back({static_cast<short>(p.x), static_cast<short>(p.y)});
    XSetLineAttributes(target.display, target.gc, width, LineSolid, CapButt, JoinMiter);
    XSync(target.display, False);
    FrameCost cost(bench_server().server.pid());
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i)
            XDrawLines(target.display, target.pixmap, target.gc, points.data(),
                       static_cast<int>(points.size()), CoordModeOrigin);
        XSync(target.display, False);
    }
    cost.report(state);
    XSetLineAttributes(target.display, target.gc, 0, LineSolid, CapButt, JoinMiter);
}

void BM_ServerWideLine(benchmark::State& state, const std::vector<LinePoint>* line) {
    time_server_lines(state, *line, 2);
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
    LineShapes shapes;  // kept from one drawing to the next, as a frame keeps them
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            rectangles.clear();
            for (const LineSpan& span : wide_polyline_spans(*line, 2, shapes))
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

// A grid cell's sparkline as the busy frame draws it: 60 points over 150
// pixels, 100 high; and the same at scale 2 (width 4, every length doubled).
std::vector<LinePoint> scaled_line(const std::vector<LinePoint>& line, int scale) {
    std::vector<LinePoint> scaled;
    for (const LinePoint& p : line) scaled.push_back({p.x * scale, p.y * scale});
    return scaled;
}

std::vector<LinePoint> cell_line(int step_tenths, int height) {
    BusyFeed feed = make_busy_feed(1);
    std::vector<LinePoint> line;
    for (int i = 0; i < 60; ++i) {
        const double usage = advance_busy_feed(feed).front();
        line.push_back(
            {10 + i * step_tenths / 10, 10 + static_cast<int>(height * (100 - usage) / 100)});
    }
    return line;
}

struct SizedLine {
    std::vector<LinePoint> points;
    int width;
};

const SizedLine cell_1{cell_line(25, 100), 2};
const SizedLine cell_2{scaled_line(cell_line(25, 100), 2), 4};

// The spans' union, row by row, with rows alike joined into taller
// rectangles.
std::vector<XRectangle> merged_rectangles(std::vector<LineSpan> spans) {
    std::sort(spans.begin(), spans.end(), [](const LineSpan& a, const LineSpan& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    std::vector<LineSpan> runs;  // disjoint, by row then column
    for (const LineSpan& span : spans) {
        if (!runs.empty() && runs.back().y == span.y &&
            span.x <= runs.back().x + runs.back().width) {
            runs.back().width = std::max(runs.back().width, span.x + span.width - runs.back().x);
        } else {
            runs.push_back(span);
        }
    }
    std::vector<XRectangle> rectangles;
    std::vector<size_t> open;  // rectangles that reached the row before, by column
    std::vector<size_t> next;
    size_t row_start = 0;
    while (row_start < runs.size()) {
        const int y = runs[row_start].y;
        size_t row_end = row_start;
        while (row_end < runs.size() && runs[row_end].y == y) ++row_end;
        next.clear();
        size_t k = 0;
        for (size_t i = row_start; i < row_end; ++i) {
            const LineSpan& run = runs[i];
            while (k < open.size() && rectangles[open[k]].x < run.x) ++k;
            if (k < open.size() && rectangles[open[k]].x == run.x &&
                rectangles[open[k]].width == run.width &&
                rectangles[open[k]].y + rectangles[open[k]].height == y) {
                ++rectangles[open[k]].height;
                next.push_back(open[k]);
            } else {
                next.push_back(rectangles.size());
                rectangles.push_back({static_cast<short>(run.x), static_cast<short>(y),
                                      static_cast<unsigned short>(run.width), 1});
            }
        }
        std::swap(open, next);
        row_start = row_end;
    }
    return rectangles;
}

void BM_CellServerWideLine(benchmark::State& state, const SizedLine* line) {
    time_server_lines(state, line->points, line->width);
}
BENCHMARK_CAPTURE(BM_CellServerWideLine, scale_1, &cell_1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_CellServerWideLine, scale_2, &cell_2)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_CellMergedRects(benchmark::State& state, const SizedLine* line) {
    LineTarget& target = line_target();
    XSync(target.display, False);
    FrameCost cost(bench_server().server.pid());
    size_t count = 0;
    LineShapes shapes;  // kept from one drawing to the next, as a frame keeps them
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            std::vector<XRectangle> rectangles =
                merged_rectangles(wide_polyline_spans(line->points, line->width, shapes));
            count = rectangles.size();
            XFillRectangles(target.display, target.pixmap, target.gc, rectangles.data(),
                            static_cast<int>(rectangles.size()));
        }
        XSync(target.display, False);
    }
    cost.report(state);
    state.counters["rectangles"] = static_cast<double>(count);
}
BENCHMARK_CAPTURE(BM_CellMergedRects, scale_1, &cell_1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_CellMergedRects, scale_2, &cell_2)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The spans as a bitmap of the line's box, put into a depth-1 pixmap and
// filled through as a stipple.
void BM_CellStipple(benchmark::State& state, const SizedLine* line) {
    LineTarget& target = line_target();
    Display* display = target.display;
    static Pixmap bitmap = XCreatePixmap(display, DefaultRootWindow(display), 640, 480, 1);
    static GC bitmap_gc = XCreateGC(display, bitmap, 0, nullptr);
    XSync(display, False);
    FrameCost cost(bench_server().server.pid());
    LineShapes shapes;  // kept from one drawing to the next, as a frame keeps them
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            LineBitmap bits = line_bitmap(wide_polyline_spans(line->points, line->width, shapes));
            const int x1 = bits.x, y1 = bits.y, width = bits.width, height = bits.height;
            XImage image = bitmap_image(bits);
            XPutImage(display, bitmap, bitmap_gc, &image, 0, 0, 0, 0, width, height);
            XSetStipple(display, target.gc, bitmap);
            XSetTSOrigin(display, target.gc, x1, y1);
            XSetFillStyle(display, target.gc, FillStippled);
            XFillRectangle(display, target.pixmap, target.gc, x1, y1, width, height);
            XSetFillStyle(display, target.gc, FillSolid);
        }
        XSync(display, False);
    }
    cost.report(state);
}
BENCHMARK_CAPTURE(BM_CellStipple, scale_1, &cell_1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_CellStipple, scale_2, &cell_2)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_CellSpans(benchmark::State& state, const SizedLine* line) {
    size_t spans = 0;
    LineShapes shapes;  // kept from one drawing to the next, as a frame keeps them
    for (auto _ : state) {
        std::vector<LineSpan> result = wide_polyline_spans(line->points, line->width, shapes);
        spans = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["spans"] = static_cast<double>(spans);
}
BENCHMARK_CAPTURE(BM_CellSpans, scale_1, &cell_1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CellSpans, scale_2, &cell_2)->Unit(benchmark::kMicrosecond);

}  // namespace
