#include "metrics/cpu_times.hpp"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int max_counters = 16;

// Counters are summed and subtracted modulo 2^64: a kernel counter that
// wraps (or a corrupt huge value) must not overflow a signed integer, and
// the wrapped difference still comes out as a negative Δ, which the usage
// rule reads as "no time passed".
int64_t wrapping_add(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

int64_t wrapping_sub(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

// Reads up to 16 white-space separated signed decimal counters, stopping at
// the first text that is not a number. strtoll rather than sscanf: an
// out-of-range value saturates instead of being undefined.
int parse_counters(const char* text, long long (&counters)[max_counters]) {
    int count = 0;
    while (count < max_counters) {
        char* end = nullptr;
        long long value = std::strtoll(text, &end, 10);
        if (end == text) break;
        counters[count++] = value;
        text = end;
    }
    return count;
}

// A processor line is "cpu" followed by its number; the aggregate "cpu "
// line and every other line yield nothing.
bool parse_processor_line(const char* line, CpuTimes& times) {
    if (std::strncmp(line, "cpu", 3) != 0 || !std::isdigit(static_cast<unsigned char>(line[3])))
        return false;
    const char* rest = line + 3;
    while (std::isdigit(static_cast<unsigned char>(*rest))) ++rest;
    long long counters[max_counters];
    int count = parse_counters(rest, counters);
    if (count < 4) return false;
    times.total = 0;
    for (int i = 0; i < count; ++i) times.total = wrapping_add(times.total, counters[i]);
    times.idle = counters[3];
    if (count >= 5) times.idle = wrapping_add(times.idle, counters[4]);
    return true;
}

}  // namespace

bool read_cpu_times(std::vector<CpuTimes>& times, const char* path) {
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) return false;
    times.clear();
    char buffer[1024];
    bool at_line_start = true;
    // A line longer than the buffer arrives in pieces; only the first piece
    // carries the label. Only a piece that fills the buffer, and so puts its
    // terminator in the last byte, can end mid-line; searching the piece for
    // its newline would stop at a NUL byte inside the line.
    const size_t last = sizeof buffer - 1;
    while (true) {
        buffer[last] = '\n';
        if (std::fgets(buffer, sizeof buffer, file) == nullptr) break;
        bool line_start = at_line_start;
        at_line_start = buffer[last] != '\0' || buffer[last - 1] == '\n';
        CpuTimes entry;
        if (line_start && parse_processor_line(buffer, entry)) times.push_back(entry);
    }
    std::fclose(file);
    return !times.empty();
}

double cpu_usage_percent(const CpuTimes& previous, const CpuTimes& current) {
    int64_t total_delta = wrapping_sub(current.total, previous.total);
    int64_t idle_delta = wrapping_sub(current.idle, previous.idle);
    if (total_delta <= 0) return 0.0;
    double usage =
        (1.0 - static_cast<double>(idle_delta) / static_cast<double>(total_delta)) * 100.0;
    if (usage < 0.0) return 0.0;
    if (usage > 100.0) return 100.0;
    return usage;
}
