#include "metrics/load.hpp"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "metrics/c_characters.hpp"
#include "metrics/saturating.hpp"

namespace {

// The figures are read by the rules of formatted stream input in the
// classic locale (`stream >> value`), without building a stream for each
// file: a stream's construction alone cost more than the numbers.

// Where a stream stops taking the characters of a double that starts at
// `at`: a sign, digits with at most one decimal point, then an exponent
// mark (only after a digit) with its own sign and digits.
const char* number_end(const char* at, const char* end) {
    if (at != end && (*at == '+' || *at == '-')) ++at;
    bool digits = false;
    bool point = false;
    bool exponent = false;
    for (; at != end; ++at) {
        const char c = *at;
        if (is_c_digit(c)) {
            digits = true;
        } else if (c == '.' && !point && !exponent) {
            point = true;
        } else if ((c == 'e' || c == 'E') && !exponent && digits) {
            exponent = true;
            if (at + 1 != end && (at[1] == '+' || at[1] == '-')) ++at;
        } else {
            break;
        }
    }
    return at;
}

struct Converted {
    double value = 0.0;
    bool read = false;
};

// The characters a stream took, converted as it converts them: text that
// is not a whole number gives 0, a number beyond the range of a double the
// largest double of its sign, and both fail. from_chars rounds as strtod
// does; only where it reports a number out of range is strtod asked, to
// tell an overflow from an underflow (which the stream takes as read).
Converted convert(std::string_view taken) {
    const std::string_view unsigned_part =
        taken.starts_with('+') ? taken.substr(1) : taken;  // from_chars takes no plus sign
    const char* const end = unsigned_part.data() + unsigned_part.size();
    double value = 0.0;
    const auto [stop, error] = std::from_chars(unsigned_part.data(), end, value);
    if (stop != end) return {};
    if (error == std::errc()) return {value, true};
    if (error != std::errc::result_out_of_range) return {};
    value = std::strtod(std::string(taken).c_str(), nullptr);
    if (std::isinf(value)) return {std::copysign(DBL_MAX, value), false};
    return {value, true};
}

// Formatted input from a file's text: each extraction skips white space,
// stores nothing at the end of the text, and otherwise stores what it
// converted, failed or not.
struct TextInput {
    const char* at;
    const char* end;
};

bool extract(TextInput& input, double& target) {
    while (input.at != input.end && is_c_space(*input.at)) ++input.at;
    if (input.at == input.end) return false;
    const char* const stop = number_end(input.at, input.end);
    const Converted converted =
        convert(std::string_view(input.at, static_cast<size_t>(stop - input.at)));
    input.at = stop;
    target = converted.value;
    return converted.read;
}

TextInput input_of(const std::string& text) {
    return TextInput{text.data(), text.data() + text.size()};
}

}  // namespace

void refresh_load(LoadFigures& figures, LoadFiles& files, const char* loadavg_path,
                  const char* uptime_path) {
    // A malformed number is stored as 0 and the end of the text leaves the
    // target alone; the chain stops at the first failure.
    if (read_file(files.loadavg, loadavg_path) != FileRead::not_opened) {
        TextInput loadavg = input_of(files.loadavg.text);
        if (extract(loadavg, figures.load1) && extract(loadavg, figures.load5))
            extract(loadavg, figures.load15);
    }
    if (read_file(files.uptime, uptime_path) != FileRead::not_opened) {
        TextInput uptime = input_of(files.uptime.text);
        double seconds = 0.0;
        if (extract(uptime, seconds))
            figures.uptime_seconds = saturating_truncate<int32_t>(seconds);
    }
}

void refresh_load(LoadFigures& figures, const char* loadavg_path, const char* uptime_path) {
    LoadFiles once;
    refresh_load(figures, once, loadavg_path, uptime_path);
}

bool load_figures_blank(const LoadFigures& figures) {
    return figures.load1 == 0.0 && figures.load5 == 0.0 && figures.load15 == 0.0 &&
           figures.uptime_seconds == 0;
}
