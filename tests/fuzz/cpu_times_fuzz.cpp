// The /proc/stat reader over arbitrary file contents: each input is the
// whole text of the file.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "metrics/cpu_times.hpp"
#include "tests/fuzz/fuzz_support.hpp"

namespace {

// The reader sees at most this much of a line; the rest arrives in pieces
// that do not begin with a label.
constexpr size_t line_piece = 1023;

// A second reading of one line, the plain way: the kernel's "%lld" format
// and sums in unsigned arithmetic, which wraps as the reader's does; guest
// time left out of the total. A NUL byte ends the text of its line, but not
// the line.
bool expected_line(std::string_view piece, CpuTimes& times) {
    std::string line(piece.substr(0, line_piece));
    if (line.size() < 4 || line.compare(0, 3, "cpu") != 0 ||
        !std::isdigit(static_cast<unsigned char>(line[3]))) {
        return false;
    }
    size_t label = 3;
    while (label < line.size() && std::isdigit(static_cast<unsigned char>(line[label]))) ++label;
    long long c[16];
    int count = std::sscanf(line.c_str() + label,
                            "%lld %lld %lld %lld %lld %lld %lld %lld %lld %lld %lld %lld %lld "
                            "%lld %lld %lld",
                            &c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7], &c[8], &c[9],
                            &c[10], &c[11], &c[12], &c[13], &c[14], &c[15]);
    if (count < 4) return false;
    auto counter = [&](int i) { return i < count ? static_cast<uint64_t>(c[i]) : 0; };
    // Guest time (the ninth and tenth counters) is already in user and nice.
    uint64_t total = 0;
    for (int i = 0; i < count; ++i)
        if (i != 8 && i != 9) total += static_cast<uint64_t>(c[i]);
    times.idle = static_cast<int64_t>(counter(3) + counter(4));
    times.total = static_cast<int64_t>(total);
    times.user = static_cast<int64_t>(counter(0) + counter(1));
    times.system = static_cast<int64_t>(counter(2) + counter(5) + counter(6));
    times.iowait = static_cast<int64_t>(counter(4));
    times.steal = static_cast<int64_t>(counter(7));
    return true;
}

std::vector<CpuTimes> expected_times(std::string_view text) {
    std::vector<CpuTimes> times;
    while (!text.empty()) {
        size_t end = text.find('\n');
        CpuTimes entry;
        if (expected_line(text.substr(0, end), entry)) times.push_back(entry);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return times;
}

bool same(const std::vector<CpuTimes>& a, const std::vector<CpuTimes>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].idle != b[i].idle || a[i].total != b[i].total || a[i].user != b[i].user ||
            a[i].system != b[i].system || a[i].iowait != b[i].iowait || a[i].steal != b[i].steal)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static InputFile file;
    // Stale entries must be replaced, never kept.
    std::vector<CpuTimes> times(3, CpuTimes{-7, -7});
    bool any = read_cpu_times(times, file.hold(data, size));
    if (any != !times.empty()) finding("the result disagrees with the list");

    for (size_t i = 0; i + 1 < times.size(); ++i) {
        double usage = cpu_usage_percent(times[i], times[i + 1]);
        if (!(usage >= 0.0 && usage <= 100.0)) finding("usage outside 0..100");
        const CpuTimeShares shares = cpu_time_shares(times[i], times[i + 1]);
        for (double share : {shares.user, shares.system, shares.iowait, shares.steal})
            if (!(share >= 0.0 && share <= 100.0)) finding("a kind's share outside 0..100");
    }

    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!same(times, expected_times(text))) finding("a line was read against the rules");
    return 0;
}
