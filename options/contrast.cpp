/*
 * Turns a word or an environment value into a contrast, falling back to normal when the word names
 * none.
 */
#include "options/contrast.hpp"

#include <cstdlib>

std::optional<Contrast> contrast_named(std::string_view word) {
    if (word == "high") return Contrast::high;
    if (word == "normal") return Contrast::normal;
    return std::nullopt;
}

Contrast contrast_from_environment(const char* value, std::FILE* err) {
    if (value == nullptr || *value == '\0') return Contrast::normal;
    if (std::optional<Contrast> contrast = contrast_named(value)) return *contrast;
    std::fprintf(err, "cpu-dashboard: ignoring PANELKIT_CONTRAST '%s' (want high|normal)\n", value);
    return Contrast::normal;
}

// Returned by reference, so an assignment through it changes what later callers see.
Contrast& contrast_mode() {
    static Contrast contrast = contrast_from_environment(std::getenv("PANELKIT_CONTRAST"));
    return contrast;
}
