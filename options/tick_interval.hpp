#pragma once

#include <chrono>
#include <optional>
#include <string_view>

// How often the dashboard samples: once the server has been quiet for
// `quiet`, and at least every `longest` however busy the connection is
// (-update SECONDS, or the update resource, as xload takes it).
struct TickInterval {
    std::chrono::microseconds quiet{500000};
    std::chrono::microseconds longest{1000000};
};

inline constexpr char tick_interval_form[] = "seconds from 0.1 to 3600";

// The tick of an -update value: a plain decimal number of seconds from 0.1
// to 3600 (fractions allowed) waits that long for quiet and at most twice
// that long; nullopt for anything else.
std::optional<TickInterval> tick_interval_from(std::string_view seconds);
