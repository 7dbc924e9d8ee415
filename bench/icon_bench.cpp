// The icon is rendered once at start-up, at both sizes of _NET_WM_ICON.

#include <benchmark/benchmark.h>

#include "app/icon.hpp"

namespace {

void BM_RenderIcon(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(render_icon(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_RenderIcon)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
