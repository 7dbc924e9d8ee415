/*
 * Carries X resources into the two places where settings are read: environment variables and the
 * toolkit options. In both, a value already present wins and the resource is not even looked up.
 * The lookup is passed in as a function, so nothing here talks to the resource database itself.
 * Bad values end in report_ignored, which prints the resource as it was given, blanks included.
 */
#include "options/resources.hpp"

#include <cctype>
#include <cstdlib>

#include "options/display_scale.hpp"
#include "options/geometry.hpp"
#include "options/render_mode.hpp"
#include "options/themes.hpp"
#include "options/tick_interval.hpp"

namespace {

// The result is a view into `text`, so it is valid only as long as the string behind it.
std::string_view trimmed(std::string_view text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Only `a` is lowered, so `b` must already be in lower case, as the word lists below are.
bool same_words(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

constexpr char boolean_wanted[] = "true|false";

// The words X programs take for a boolean resource.
std::optional<bool> boolean_named(std::string_view word) {
    for (std::string_view yes : {"true", "yes", "on", "1"})
        if (same_words(word, yes)) return true;
    for (std::string_view no : {"false", "no", "off", "0"})
        if (same_words(word, no)) return false;
    return std::nullopt;
}

}  // namespace

VariableValue variable_value(const ResourceSetting& setting, std::string_view resource) {
    const std::string_view value = trimmed(resource);
    const std::string_view name = setting.name;
    // On success the trimmed text itself becomes the variable's value, so " high " is stored as
    // "high".
    auto taken_if = [&](bool good, const char* wanted) {
        return good ? VariableValue{std::string(value), {}} : VariableValue{std::nullopt, wanted};
    };
    if (name == "theme")
        return taken_if(value.empty() || find_theme(value) != nullptr, "a name --theme lists");
    if (name == "renderMode")
        return taken_if(render_mode_named(value).has_value(), "immediate|dirty|retained");
    // The trimmed view need not end in a null, which scale_from_setting's C string requires, hence
    // the copy.
    if (name == "scale")
        return taken_if(scale_from_setting(std::string(value).c_str()).has_value(), scale_wanted);
    if (name == "contrast") return taken_if(value == "high" || value == "normal", "high|normal");
    // Reached by the names not handled above, so a new setting that is not a boolean needs its own
    // branch before this.
    if (std::optional<bool> on = boolean_named(value)) return {*on ? "on" : "off", {}};
    return {std::nullopt, boolean_wanted};
}

namespace {

void report_ignored(std::FILE* err, const ResourceSetting& setting, const std::string& resource,
                    const std::string& wanted) {
    std::fprintf(err, "cpu-dashboard: ignoring resource %s '%s' (want %s)\n", setting.name,
                 resource.c_str(), wanted.c_str());
}

}  // namespace

// Must run before the variables' readers settle their values: contrast_mode, for one, reads its
// variable a single time.
void fill_variables_from_resources(const ResourceLookup& lookup, std::FILE* err) {
    for (const ResourceSetting& setting : resource_settings) {
        // A variable that is set but empty still counts as set and keeps the resource out.
        if (std::getenv(setting.variable) != nullptr) continue;
        std::optional<std::string> resource = lookup(setting);
        if (!resource) continue;
        VariableValue value = variable_value(setting, *resource);
        if (value.value) {
            setenv(setting.variable, value.value->c_str(), 1);
        } else {
            report_ignored(err, setting, *resource, value.wanted);
        }
    }
}

void fill_window_options_from_resources(const ResourceLookup& lookup, ToolkitOptions& options,
                                        std::FILE* err) {
    // Bound by position, so these names must follow the order of window_resource_settings.
    const auto& [geometry, iconic, title, update] = window_resource_settings;
    if (!options.geometry) {
        if (std::optional<std::string> resource = lookup(geometry)) {
            options.geometry = parse_geometry(trimmed(*resource));
            if (!options.geometry) report_ignored(err, geometry, *resource, geometry_form);
        }
    }
    // -iconic has no opposite on the command line: without it, the resource
    // decides.
    if (!options.iconic) {
        if (std::optional<std::string> resource = lookup(iconic)) {
            std::optional<bool> on = boolean_named(trimmed(*resource));
            if (on)
                options.iconic = *on;
            else
                report_ignored(err, iconic, *resource, boolean_wanted);
        }
    }
    // Any text will do as a title, so it is taken untrimmed and there is nothing to report.
    if (!options.title) options.title = lookup(title);
    if (!options.update) {
        if (std::optional<std::string> resource = lookup(update)) {
            // A value that does not parse leaves the option empty, just as if there were no
            // resource.
            options.update = tick_interval_from(trimmed(*resource));
            if (!options.update) report_ignored(err, update, *resource, tick_interval_form);
        }
    }
}
