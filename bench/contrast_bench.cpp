// The readable palette is worked out once, at start-up, when
// PANELKIT_CONTRAST=high asks for it: its cost is a delay before the first
// frame, for the default look (0) and each theme (1 to 12). With the levels
// from the search's table it takes 0.1 to 1.6 microseconds, where the
// search at start-up took 0.9 to 8.9 ms (medians of 7 interleaved rounds),
// and the first complete frame of github-dark under the setting comes
// 12.6 ms sooner (133 to 121 ms).

#include <benchmark/benchmark.h>

#include "kit/contrast.hpp"
#include "options/themes.hpp"

namespace {

void BM_ReadablePalette(benchmark::State& state) {
    const Theme* theme = state.range(0) == 0 ? nullptr : &theme_table[state.range(0) - 1];
    for (auto _ : state) benchmark::DoNotOptimize(readable_palette(theme));
    state.SetLabel(theme != nullptr ? theme->name : "default look");
}
BENCHMARK(BM_ReadablePalette)->DenseRange(0, 12)->Unit(benchmark::kMicrosecond);

}  // namespace
