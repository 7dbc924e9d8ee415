#pragma once

#include <optional>
#include <string_view>

// The value of digits with at most one point among or after them; nullopt
// for a sign, an exponent, hexadecimal, infinity or blanks, all of which
// strtod would take, and for an empty text.
std::optional<double> plain_decimal(std::string_view text);
