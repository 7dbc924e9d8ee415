// The load and uptime reader over arbitrary contents of both files. An
// input is the /proc/loadavg text, a NUL byte, then the /proc/uptime text;
// without a NUL byte the whole input is /proc/loadavg and /proc/uptime is
// absent. Both files are text, so a NUL inside them loses no case.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "metrics/load.hpp"
#include "tests/fuzz/fuzz_support.hpp"

namespace {

// Two sets of earlier figures, different in every field: a field that ends
// up different between the two runs is one the reader did not write.
constexpr LoadFigures earlier_a{7.5, 8.25, 9.125, 4242};
constexpr LoadFigures earlier_b{-1.0, -2.0, -3.0, -99};

struct Kept {
    bool load1, load5, load15, uptime;
};

Kept kept_fields(const LoadFigures& a, const LoadFigures& b) {
    auto kept = [](double from_a, double from_b, double was_a, double was_b) {
        if (from_a == from_b) return false;
        if (from_a != was_a || from_b != was_b) finding("a field took a value it did not read");
        return true;
    };
    return Kept{kept(a.load1, b.load1, earlier_a.load1, earlier_b.load1),
                kept(a.load5, b.load5, earlier_a.load5, earlier_b.load5),
                kept(a.load15, b.load15, earlier_a.load15, earlier_b.load15),
                kept(a.uptime_seconds, b.uptime_seconds, earlier_a.uptime_seconds,
                     earlier_b.uptime_seconds)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static InputFile loadavg;
    static InputFile uptime;
    const void* separator = std::memchr(data, 0, size);
    size_t loadavg_size = separator ? static_cast<const uint8_t*>(separator) - data : size;
    const char* loadavg_path = loadavg.hold(data, loadavg_size);
    const char* uptime_path = absent_file;
    if (separator) {
        uptime_path = uptime.hold(data + loadavg_size + 1, size - loadavg_size - 1);
    }

    LoadFigures a = earlier_a;
    LoadFigures b = earlier_b;
    refresh_load(a, loadavg_path, uptime_path);
    refresh_load(b, loadavg_path, uptime_path);
    Kept kept = kept_fields(a, b);
    // Reading stops at the first number that fails.
    if ((kept.load1 && !kept.load5) || (kept.load5 && !kept.load15)) {
        finding("a load average was written after one that failed");
    }
    if (!separator && !kept.uptime) finding("the uptime changed without its file");
    return 0;
}
