// The /proc/stat reader over arbitrary file contents: each input is the
// whole text of the file.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "metrics/cpu_times.hpp"
#include "tests/fuzz/fuzz_support.hpp"

namespace {

std::vector<CpuTimes> read_all(InputFile& file, const uint8_t* data, size_t size) {
    // Stale entries must be replaced, never kept.
    std::vector<CpuTimes> times(3, CpuTimes{-7, -7});
    bool any = read_cpu_times(times, file.hold(data, size));
    if (any != !times.empty()) finding("the result disagrees with the list");
    return times;
}

bool same(const std::vector<CpuTimes>& a, const std::vector<CpuTimes>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].idle != b[i].idle || a[i].total != b[i].total) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static InputFile file;
    std::vector<CpuTimes> whole = read_all(file, data, size);

    for (size_t i = 0; i + 1 < whole.size(); ++i) {
        double usage = cpu_usage_percent(whole[i], whole[i + 1]);
        if (!(usage >= 0.0 && usage <= 100.0)) finding("usage outside 0..100");
    }

    // Lines are read independently of each other, so the file split after
    // the newline nearest its middle gives the two halves' entries in turn.
    // Inputs with a NUL byte are left out of this comparison: a NUL hides
    // the rest of its line from the reader.
    if (std::memchr(data, 0, size) != nullptr) return 0;
    const uint8_t* middle = data + size / 2;
    const void* newline = std::memchr(middle, '\n', size - size / 2);
    if (newline == nullptr) return 0;
    size_t first = static_cast<const uint8_t*>(newline) - data + 1;
    std::vector<CpuTimes> halves = read_all(file, data, first);
    std::vector<CpuTimes> second = read_all(file, data + first, size - first);
    halves.insert(halves.end(), second.begin(), second.end());
    if (!same(whole, halves)) finding("a line read differently after a line break moved");
    return 0;
}
