#pragma once

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <sys/types.h>

#include <cstdint>

#include "kit/rgb.hpp"
#include "tests/support/xvfb.hpp"

// The one private Xvfb of the benchmark program, with one connection to it.
// One for the whole program: the kit's font caches are not keyed by
// connection, so every draw must go to the same server.
struct BenchServer {
    // Room for the dashboard at scale 2, 2048 x 1536 at (100, 100).
    Xvfb server{Xvfb::Screen{2200, 1700, 24, 1}};
    Display* display = server.open();
};

BenchServer& bench_server();

// Whether the history plot's right outline shows in the outline's colour
// on the row y, within `reach` pixels either side of column x (the plot's
// edge moves by a pixel or two with the fonts its labels fit): where it
// does, a frame of that layout is complete, as the outline is the last
// thing a frame draws.
bool plot_outline_near(Display* display, Window window, int x, int y, int reach, Rgb outline);

// What a batch of frames cost the client and the X server, and what the
// client wrote to the X connection; reported per iteration as the counters
// client_ms, server_ms and written_KB. Start it after the warm-up, just
// before the loop, and report right after it; every frame should end with
// an XSync, so the server has done its share within the batch. Work between
// pause and resume, done off the benchmark's clock too, is left out.
class FrameCost {
  public:
    explicit FrameCost(pid_t server);
    void pause();
    void resume();
    void report(benchmark::State& state) const;

  private:
    struct Reading {
        int64_t client_ns = 0;
        int64_t server_ns = 0;
        int64_t written = 0;
    };
    Reading now() const;

    pid_t server_;
    Reading start_;
    Reading spent_;  // up to the last pause
};
