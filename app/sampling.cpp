#include "app/sampling.hpp"

#include <unistd.h>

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

std::optional<CpuSample> prime_sampling(SamplingState& state, const char* path,
                                        const std::function<void()>& pause) {
    state.enabled = read_cpu_times(state.previous, path);
    if (!state.enabled) return std::nullopt;
    pause();
    return take_sample(state, path);
}

std::optional<CpuSample> take_sample(SamplingState& state, const char* path) {
    if (!state.enabled) return std::nullopt;
    if (!read_cpu_times(state.current, path) || state.current.size() != state.previous.size())
        return std::nullopt;
    CpuSample sample = reduce_sample(state.previous, state.current);
    state.previous = state.current;
    return sample;
}
