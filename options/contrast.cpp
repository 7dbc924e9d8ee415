/*
 * Settles the contrast from two sources that share contrast_named as their one list of words. An
 * unknown word in the environment is reported and falls back to normal, while on the command line
 * it is an error that ends the parse.
 */
#include "options/contrast.hpp"

#include <cstdlib>
#include <utility>

namespace {

constexpr std::string_view option = "--contrast";
constexpr char wanted[] = "high|normal";

}  // namespace

std::optional<Contrast> contrast_named(std::string_view word) {
    if (word == "high") return Contrast::high;
    if (word == "normal") return Contrast::normal;
    return std::nullopt;
}

Contrast contrast_from_environment(const char* value, std::FILE* err) {
    if (value == nullptr || *value == '\0') return Contrast::normal;
    if (std::optional<Contrast> contrast = contrast_named(value)) return *contrast;
    std::fprintf(err, "cpu-dashboard: ignoring PANELKIT_CONTRAST '%s' (want %s)\n", value, wanted);
    return Contrast::normal;
}

Contrast& contrast_mode() {
    // getenv runs once, so a value that fill_variables_from_resources puts in PANELKIT_CONTRAST
    // counts only if that ran before the first call here.
    static Contrast contrast = contrast_from_environment(std::getenv("PANELKIT_CONTRAST"));
    return contrast;
}

bool take_contrast_options(std::vector<std::string>& arguments, std::optional<Contrast>& asked,
                           std::string& error) {
    std::vector<std::string> left;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        std::string value;
        if (i > 0 && argument == option) {
            if (i + 1 == arguments.size()) {
                error = std::string(option) + " needs " + wanted;
                return false;
            }
            value = arguments[++i];
        } else if (i > 0 && argument.starts_with(std::string(option) + "=")) {
            // "--contrast=" leaves an empty value, which names no contrast and so is refused
            // below.
            value = argument.substr(option.size() + 1);
        } else {
            left.push_back(argument);
            continue;
        }
        asked = contrast_named(value);
        if (!asked) {
            error = "invalid --contrast '" + value + "' (want " + wanted + ")";
            return false;
        }
    }
    // Replaced only on success; after a failure the caller still has the full argument list.
    arguments = std::move(left);
    return true;
}
