/*
 * Turns successive readings of the processor time counters into usage samples. prime_sampling must
 * run first: it stores the first snapshot and decides through `enabled` whether later ticks read
 * at all. Each take_sample then reads into `current`, compares it with `previous` and swaps the
 * two, so that a snapshot serves once as the new one and once as the old.
 */
#include "app/sampling.hpp"

#include <unistd.h>

#include <algorithm>
#include <utility>

void reduce_sample(const std::vector<CpuTimes>& previous, const std::vector<CpuTimes>& current,
                   CpuSample& sample) {
    const size_t count = std::min(previous.size(), current.size());
    sample.usage.resize(count);
    sample.kinds.resize(count);
    double sum = 0.0;
    CpuTimeShares kinds_sum;
    for (size_t i = 0; i < count; ++i) {
        sample.usage[i] = cpu_usage_percent(previous[i], current[i]);
        sum += sample.usage[i];
        const CpuTimeShares& kinds = sample.kinds[i] = cpu_time_shares(previous[i], current[i]);
        kinds_sum.user += kinds.user;
        kinds_sum.system += kinds.system;
        kinds_sum.iowait += kinds.iowait;
        kinds_sum.steal += kinds.steal;
    }
    // Dividing by 1 when there are no processors gives means of 0 rather than NaN.
    const double n = count > 0 ? static_cast<double>(count) : 1.0;
    sample.mean = sum / n;
    sample.mean_kinds = {kinds_sum.user / n, kinds_sum.system / n, kinds_sum.iowait / n,
                         kinds_sum.steal / n};
    sample.count_changed = false;
}

CpuSample reduce_sample(const std::vector<CpuTimes>& previous,
                        const std::vector<CpuTimes>& current) {
    CpuSample sample;
    reduce_sample(previous, current, sample);
    return sample;
}

void pause_between_snapshots() {
    usleep(100000);
}

namespace {

bool compare_with_previous(SamplingState& state, const char* path, bool store_changed_count,
                           CpuSample& sample) {
    // A failed read may leave `current` half filled, but `previous` is untouched, so the next good
    // read is compared over a longer span.
    if (!state.enabled || !read_cpu_times(state.current, state.stat_file, path)) return false;
    if (state.current.size() != state.previous.size()) {
        // Going from 8 lines to 6, a tick stores the 6 and gives no sample; the next tick with 6
        // gives one, marked count_changed. Start-up passes false and keeps its first snapshot.
        if (store_changed_count) {
            std::swap(state.previous, state.current);
            state.count_changed = true;
        }
        return false;
    }
    reduce_sample(state.previous, state.current, sample);
    // Reading the flag clears it, so one sample alone carries the mark.
    sample.count_changed = std::exchange(state.count_changed, false);
    // The snapshot just read becomes the previous one; the list it replaces
    // keeps its capacity for the next read.
    std::swap(state.previous, state.current);
    return true;
}

std::optional<CpuSample> sample_or_nothing(bool taken, CpuSample& sample) {
    if (!taken) return std::nullopt;
    return std::move(sample);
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
    CpuSample sample;
    // `sample` is passed by reference and moved from only inside the function, so the order in
    // which the two arguments are evaluated does not matter.
    return sample_or_nothing(compare_with_previous(state, path, false, sample), sample);
}

bool take_sample(SamplingState& state, CpuSample& sample, const char* path) {
    return compare_with_previous(state, path, true, sample);
}

std::optional<CpuSample> take_sample(SamplingState& state, const char* path) {
    CpuSample sample;
    return sample_or_nothing(take_sample(state, sample, path), sample);
}
