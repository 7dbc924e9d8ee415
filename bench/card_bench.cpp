// The cost of the largest card of the dashboard: rendering it once, and
// drawing it from the cache on every frame.

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <vector>

#include "kit/card_image.hpp"
#include "kit/cards.hpp"
#include "kit/look.hpp"
#include "tests/support/reference_card.hpp"
#include "tests/support/xvfb.hpp"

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

void BM_RenderCardOpaque(benchmark::State& state) {
    CardKey key = largest_panel();
    for (auto _ : state) benchmark::DoNotOptimize(render_card_opaque(key));
}
BENCHMARK(BM_RenderCardOpaque)->Unit(benchmark::kMillisecond);

// The blend alone over the card's whole image, read back as 32-bit words.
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

// One draw from the cache: geometry, read-back, blend and write, up to the
// server having done the write.
void BM_DrawCardCacheHit(benchmark::State& state) {
    Xvfb server;
    Display* display = server.open();
    int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 1024, 768, 0,
                                        BlackPixel(display, screen), WhitePixel(display, screen));
    XMapWindow(display, window);
    XSync(display, False);
    GC gc = DefaultGC(display, screen);
    current_look() = Look{};
    CardKey key = largest_panel();
    auto draw = [&] {
        return draw_card(display, window, gc, 16, 424, 16 + key.width, 424 + key.height, key.radius,
                         key.top, key.bottom, key.border, 1.0);
    };
    if (!draw()) state.SkipWithError("the card was not drawn");
    XSync(display, False);
    for (auto _ : state) {
        draw();
        XSync(display, False);
    }
    XCloseDisplay(display);
}
BENCHMARK(BM_DrawCardCacheHit)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
