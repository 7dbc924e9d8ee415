// The card path: rendering the largest card once, blending it, and drawing
// each of the dashboard's cards from the cache as every frame does.

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <vector>

#include "bench/bench_server.hpp"
#include "kit/card_image.hpp"
#include "kit/card_pieces.hpp"
#include "kit/cards.hpp"
#include "kit/look.hpp"
#include "tests/support/card_boxes.hpp"
#include "tests/support/reference_card.hpp"
#include "tests/support/x_client.hpp"

namespace {

// The history graph's panel with a dark theme's look: the reference card
// at the graph's size and radius.
CardKey largest_panel() {
    CardKey key = reference_card_key();
    key.width = 992;
    key.height = 320;
    key.radius = 18;
    key.border = {10, 13, 18};
    return key;
}

void BM_RenderCardImage(benchmark::State& state) {
    CardKey key = largest_panel();
    for (auto _ : state) benchmark::DoNotOptimize(render_card_image(key));
}
BENCHMARK(BM_RenderCardImage)->Unit(benchmark::kMillisecond);

void BM_RenderCardImageEveryPixel(benchmark::State& state) {
    CardKey key = largest_panel();
    for (auto _ : state) {
        benchmark::DoNotOptimize(render_card_image(key, CardInterior::computed));
    }
}
BENCHMARK(BM_RenderCardImageEveryPixel)->Unit(benchmark::kMillisecond);

// What a card of a new size costs the client in a fresh frame: its pieces
// and their drawing over a flat background, beside rendering it whole.
void BM_CardPieces(benchmark::State& state) {
    CardKey key = largest_panel();
    const Rect clip = visible_box(render_card_image(key));
    for (auto _ : state) {
        const std::vector<CardPiece> pieces = card_pieces(key);
        benchmark::DoNotOptimize(
            card_drawing(pieces, 0, 0, clip, CardBeneath{0x0d1117, nullptr, {}}));
    }
}
BENCHMARK(BM_CardPieces)->Unit(benchmark::kMicrosecond);

void BM_RenderCardOpaque(benchmark::State& state) {
    CardKey key = largest_panel();
    for (auto _ : state) benchmark::DoNotOptimize(render_card_opaque(key));
}
BENCHMARK(BM_RenderCardOpaque)->Unit(benchmark::kMillisecond);

// The blend alone over the card's whole image, read back as 32-bit pixels.
void BM_BlendCardOver(benchmark::State& state) {
    CardPixels rendered = render_card_image(largest_panel());
    CardImage card{rendered.pixels, rendered.width, rendered.height, 24};
    std::vector<char> data(static_cast<size_t>(card.width) * card.height * 4, '\x7f');
    XImage below{};
    below.width = card.width;
    below.height = card.height;
    below.format = ZPixmap;
    below.byte_order = LSBFirst;
    below.bitmap_unit = 32;
    below.bitmap_bit_order = LSBFirst;
    below.bitmap_pad = 32;
    below.depth = 24;
    below.bits_per_pixel = 32;
    below.bytes_per_line = card.width * 4;
    below.data = data.data();
    XInitImage(&below);
    for (auto _ : state) benchmark::DoNotOptimize(blend_card_over(card, 0, 0, &below));
    state.SetItemsProcessed(state.iterations() * card.width * card.height);
}
BENCHMARK(BM_BlendCardOver)->Unit(benchmark::kMicrosecond);

// One draw of a card from the cache, as a frame draws it: geometry,
// read-back, blend and write, up to the server having done the write. The
// sizes are the dashboard's cards; the level strip casts no shadow.
void BM_DrawCard(benchmark::State& state, int width, int height, double shadow_scale) {
    Display* display = bench_server().display;
    static Window window = mapped_window(display, BlackPixel(display, DefaultScreen(display)));
    GC gc = DefaultGC(display, DefaultScreen(display));
    current_look() = Look{};
    CardKey key = reference_card_key();
    int radius = corner_radius(0, width, height);
    auto draw = [&] {
        return draw_card(display, window, gc, 16, 16, 16 + width, 16 + height, radius, key.top,
                         key.bottom, key.border, shadow_scale);
    };
    if (!draw()) state.SkipWithError("the card was not drawn");
    XSync(display, False);
    FrameCost cost(bench_server().server.pid());
    for (auto _ : state) {
        draw();
        XSync(display, False);
    }
    cost.report(state);
}
BENCHMARK_CAPTURE(BM_DrawCard, badge_320x84, 320, 84, 1.0)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_DrawCard, bar_656x84, 656, 84, 1.0)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_DrawCard, grid_640x300, 640, 300, 1.0)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_DrawCard, gauge_336x300, 336, 300, 1.0)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_DrawCard, graph_992x320, 992, 320, 1.0)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_DrawCard, level_strip_6x56, 6, 56, 0.0)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
