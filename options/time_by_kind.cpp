/*
 * Reads the switch for time by kind from the arguments or an environment value.
 */
#include "options/time_by_kind.hpp"

#include <algorithm>
#include <string_view>

bool take_kinds_option(std::vector<std::string>& arguments) {
    if (arguments.empty()) return false;
    // Starting one past the beginning spares the program name, hence the emptiness test above.
    const auto kept = std::remove(arguments.begin() + 1, arguments.end(), "--kinds");
    // Must come before the erase, which invalidates `kept`.
    const bool taken = kept != arguments.end();
    arguments.erase(kept, arguments.end());
    return taken;
}

bool kinds_from_environment(const char* value) {
    if (value == nullptr) return false;
    const std::string_view word = value;
    return word == "on" || word == "true" || word == "yes" || word == "1";
}
