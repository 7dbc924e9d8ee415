/*
 * Turns a text number of seconds into the two waits of a tick.
 */
#include "options/tick_interval.hpp"

#include <cmath>

#include "options/decimal.hpp"

namespace {

constexpr double shortest_seconds = 0.1;
constexpr double longest_seconds = 3600.0;

}  // namespace

std::optional<TickInterval> tick_interval_from(std::string_view seconds) {
    std::optional<double> value = plain_decimal(seconds);
    if (!value || *value < shortest_seconds || *value > longest_seconds) return std::nullopt;
    // Rounding keeps a product just below a whole microsecond from losing one; "0.5" gives 500000
    // and 1000000.
    const std::chrono::microseconds quiet{std::llround(*value * 1e6)};
    return TickInterval{quiet, 2 * quiet};
}
