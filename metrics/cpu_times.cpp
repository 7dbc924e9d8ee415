#include "metrics/cpu_times.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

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

// The text cut into the pieces a line reader with a 1024-byte buffer gets:
// up to 1023 bytes, ending after a newline when one comes first. After a
// failed read the last piece is dropped unless it was already whole (ended
// by its newline or filling the buffer), as that reader drops it.
void parse_pieces(const std::string& text, bool cut_short, std::vector<CpuTimes>& times) {
    char buffer[1024];
    const size_t most = sizeof buffer - 1;
    bool at_line_start = true;
    for (size_t at = 0; at < text.size();) {
        const size_t newline = text.find('\n', at);
        const size_t end =
            std::min(newline == std::string::npos ? text.size() : newline + 1, at + most);
        const size_t length = end - at;
        const bool ends_line = text[end - 1] == '\n';
        if (cut_short && end == text.size() && !ends_line && length < most) break;
        std::memcpy(buffer, text.data() + at, length);
        buffer[length] = '\0';
        // Only the first piece of a line carries the label; a NUL byte ends
        // the text of its piece but not the line.
        CpuTimes entry;
        if (at_line_start && parse_processor_line(buffer, entry)) times.push_back(entry);
        at_line_start = length < most || ends_line;
        at = end;
    }
}

}  // namespace

bool read_cpu_times(std::vector<CpuTimes>& times, OpenFile& file, const char* path) {
    const FileRead outcome = read_file(file, path);
    if (outcome == FileRead::not_opened) return false;
    times.clear();
    parse_pieces(file.text, outcome == FileRead::cut_short, times);
    return !times.empty();
}

bool read_cpu_times(std::vector<CpuTimes>& times, const char* path) {
    OpenFile once;
    return read_cpu_times(times, once, path);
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
