#include "app/sampling.hpp"

#include <unistd.h>

#include <utility>

CpuSample reduce_sample(const std::vector<CpuTimes>& previous,
                        const std::vector<CpuTimes>& current) {
    CpuSample sample;
    sample.usage.reserve(current.size());
    double sum = 0.0;
    for (size_t i = 0; i < current.size() && i < previous.size(); ++i) {
        sample.usage.push_back(cpu_usage_percent(previous[i], current[i]));
        sum += sample.usage.back();
    }
    if (!sample.usage.empty()) sample.mean = sum / static_cast<double>(sample.usage.size());
    return sample;
}

void pause_between_snapshots() {
    usleep(100000);
}

namespace {

std::optional<CpuSample> compare_with_previous(SamplingState& state, const char* path,
                                               bool store_changed_count) {
    if (!state.enabled || !read_cpu_times(state.current, state.stat_file, path))
        return std::nullopt;
    if (state.current.size() != state.previous.size()) {
        if (store_changed_count) {
            std::swap(state.previous, state.current);
            state.count_changed = true;
        }
        return std::nullopt;
    }
    CpuSample sample = reduce_sample(state.previous, state.current);
    sample.count_changed = state.count_changed;
    state.count_changed = false;
    state.previous = state.current;
    return sample;
}

}  // namespace

std::optional<CpuSample> prime_sampling(SamplingState& state, const char* path,
                                        const std::function<void()>& pause) {
    state.enabled = read_cpu_times(state.previous, state.stat_file, path);
    if (!state.enabled) {
        close_file(state.stat_file);  // never read again
        return std::nullopt;
    }
    pause();
    return compare_with_previous(state, path, false);
}

std::optional<CpuSample> take_sample(SamplingState& state, const char* path) {
    return compare_with_previous(state, path, true);
}
