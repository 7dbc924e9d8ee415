#include "metrics/cpu_times.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "metrics/c_characters.hpp"

namespace {

constexpr int max_counters = 16;

// Where the kernel's counters stand in a processor line.
enum Column {
    user_column,
    nice_column,
    system_column,
    idle_column,
    iowait_column,
    irq_column,
    softirq_column,
    steal_column,
    guest_column,
    guest_nice_column,
};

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

// One counter as strtoll reads it in base 10, within [at, end): white
// space, a sign, then digits; a value beyond the range of long long is held
// at its limit. False, with `at` left alone, when no digit follows.
bool parse_counter(const char*& at, const char* end, long long& value) {
    const char* next = at;
    while (next != end && is_c_space(*next)) ++next;
    const bool negative = next != end && *next == '-';
    if (next != end && (*next == '+' || *next == '-')) ++next;
    if (next == end || !is_c_digit(*next)) return false;
    const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    // Below this, ten times the value plus any digit stays within either limit.
    constexpr uint64_t always_fits = ((uint64_t{1} << 63) - 1) / 10;
    uint64_t magnitude = 0;
    bool beyond = false;
    for (; next != end && is_c_digit(*next); ++next) {
        const auto digit = static_cast<uint64_t>(*next - '0');
        if (magnitude >= always_fits && magnitude > (limit - digit) / 10) beyond = true;
        if (!beyond) magnitude = magnitude * 10 + digit;
    }
    if (beyond) magnitude = limit;
    value = static_cast<long long>(negative ? 0 - magnitude : magnitude);
    at = next;
    return true;
}

// Reads up to 16 white-space separated signed decimal counters, stopping at
// the first text that is not a number.
int parse_counters(const char* at, const char* end, long long (&counters)[max_counters]) {
    int count = 0;
    while (count < max_counters && parse_counter(at, end, counters[count])) ++count;
    return count;
}

// A processor line is "cpu" followed by its number; the aggregate "cpu "
// line and every other line yield nothing. A NUL byte (neither a space, a
// sign nor a digit) ends what the counters are read from, but not the line.
bool parse_processor_line(const char* line, const char* end, CpuTimes& times) {
    if (end - line < 4 || std::memcmp(line, "cpu", 3) != 0 || !is_c_digit(line[3])) return false;
    const char* rest = line + 3;
    while (rest != end && is_c_digit(*rest)) ++rest;
    long long counters[max_counters];
    int count = parse_counters(rest, end, counters);
    if (count < 4) return false;
    auto counter = [&](Column column) -> int64_t { return column < count ? counters[column] : 0; };
    // The kernel counts guest time in user time and guest_nice in nice as
    // well, so they are left out of the total rather than counted twice.
    times.total = 0;
    for (int i = 0; i < count; ++i) {
        if (i != guest_column && i != guest_nice_column)
            times.total = wrapping_add(times.total, counters[i]);
    }
    times.idle = wrapping_add(counter(idle_column), counter(iowait_column));
    times.user = wrapping_add(counter(user_column), counter(nice_column));
    times.system = wrapping_add(wrapping_add(counter(system_column), counter(irq_column)),
                                counter(softirq_column));
    times.iowait = counter(iowait_column);
    times.steal = counter(steal_column);
    return true;
}

// Each line is read as a line reader with a 1024-byte buffer reads it: its
// first 1023 bytes carry the label and the counters, and the rest of a
// longer line arrives in pieces that are not lines of their own. After a
// failed read, a last line without its newline that is shorter than the
// buffer is dropped, as that reader drops it.
void parse_lines(std::string_view text, bool cut_short, std::vector<CpuTimes>& times) {
    constexpr size_t most = 1023;
    for (size_t at = 0; at < text.size();) {
        const size_t newline = text.find('\n', at);
        const size_t line_end = newline == std::string_view::npos ? text.size() : newline + 1;
        if (cut_short && newline == std::string_view::npos && line_end - at < most) break;
        const char* const line = text.data() + at;
        CpuTimes entry;
        if (parse_processor_line(line, line + std::min(line_end - at, most), entry))
            times.push_back(entry);
        at = line_end;
    }
}

}  // namespace

bool read_cpu_times(std::vector<CpuTimes>& times, OpenFile& file, const char* path) {
    const FileRead outcome = read_file(file, path);
    if (outcome == FileRead::not_opened) return false;
    times.clear();
    parse_lines(file.text, outcome == FileRead::cut_short, times);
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

CpuTimeShares cpu_time_shares(const CpuTimes& previous, const CpuTimes& current) {
    const int64_t total_delta = wrapping_sub(current.total, previous.total);
    if (total_delta <= 0) return {};
    auto share = [&](int64_t CpuTimes::*kind) {
        const int64_t delta = wrapping_sub(current.*kind, previous.*kind);
        const double percent =
            static_cast<double>(delta) / static_cast<double>(total_delta) * 100.0;
        return std::clamp(percent, 0.0, 100.0);
    };
    return {share(&CpuTimes::user), share(&CpuTimes::system), share(&CpuTimes::iowait),
            share(&CpuTimes::steal)};
}
