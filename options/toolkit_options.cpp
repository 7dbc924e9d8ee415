/*
 * Takes the X-style options out of the command line and words the messages that go with them.
 * take_toolkit_options walks the arguments once: info_request and -iconic handle those without a
 * value, option_with_value recognises those with one, and take_value checks and stores it.
 * Whatever none of them knows goes to `remaining` for later passes. The first bad or missing value
 * stops the walk, leaving `options` and `remaining` filled only as far as it got.
 */
#include "options/toolkit_options.hpp"

#include <string_view>

namespace {

// An instance name is one component of a resource name.
bool is_instance_name(const std::string& name) {
    return !name.empty() && name.find_first_of(".*?") == std::string::npos;
}

bool take_value(const std::string& option, const std::string& value, ToolkitOptions& options,
                std::string& error) {
    if (option == "-geometry") {
        options.geometry = parse_geometry(value);
        if (!options.geometry) {
            error = "invalid -geometry '" + value + "' (want " + geometry_form + ")";
            return false;
        }
    } else if (option == "-name") {
        if (!is_instance_name(value)) {
            error = "invalid -name '" + value + "' (want a name without . * ?)";
            return false;
        }
        options.instance_name = value;
        options.instance_named = true;
    } else if (option == "-title") {
        options.title = value;
    } else if (option == "-xrm") {
        if (!is_resource_line(value)) {
            error = "invalid -xrm '" + value + "' (want 'RESOURCE: VALUE')";
            return false;
        }
        options.resource_lines.emplace_back(value);
    } else if (option == "-update") {
        options.update = tick_interval_from(value);
        if (!options.update) {
            error = "invalid -update '" + value + "' (want " + tick_interval_form + ")";
            return false;
        }
    } else {
        // Reached for -display only because option_with_value returns no other name without a
        // branch above; an option added there needs its own branch here, or its value would become
        // the display.
        options.display = value;
    }
    return true;
}

// The option taking a value that `argument` names, in its one-hyphen form,
// or an empty string.
std::string option_with_value(std::string_view argument) {
    // Both spellings become one name, so take_value and needed_value compare with a single form.
    if (argument == "-display" || argument == "--display") return "-display";
    for (std::string_view option : {"-geometry", "-name", "-title", "-xrm", "-update"})
        if (argument == option) return std::string(option);
    return {};
}

std::string needed_value(const std::string& option) {
    if (option == "-geometry") return std::string("-geometry needs ") + geometry_form;
    if (option == "-name") return "-name needs a name";
    if (option == "-title") return "-title needs a title";
    if (option == "-xrm") return "-xrm needs 'RESOURCE: VALUE'";
    if (option == "-update") return std::string("-update needs ") + tick_interval_form;
    // Like the last branch of take_value, this stands for -display, the one name not tested above.
    return "-display needs a display name";
}

InfoRequest info_request(std::string_view argument) {
    if (argument == "--help" || argument == "-help") return InfoRequest::usage;
    if (argument == "--version" || argument == "-version") return InfoRequest::version;
    return InfoRequest::none;
}

}  // namespace

bool take_toolkit_options(int argc, char** argv, ToolkitOptions& options,
                          std::vector<std::string>& remaining, std::string& error) {
    remaining.clear();
    if (argc <= 0) return true;
    remaining.emplace_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (InfoRequest request = info_request(argument); request != InfoRequest::none) {
            // The first request stays, but the walk goes on, so a malformed option after --help
            // still fails.
            if (options.request == InfoRequest::none) options.request = request;
        } else if (argument == "-iconic") {
            options.iconic = true;
        } else if (std::string option = option_with_value(argument); !option.empty()) {
            if (i + 1 >= argc) {
                error = needed_value(option);
                return false;
            }
            // Stepping past the value keeps it from being read as an option: "-title --help" sets
            // the title to "--help" and asks for no help.
            if (!take_value(option, argv[++i], options, error)) return false;
        } else {
            remaining.emplace_back(argument);
        }
    }
    return true;
}

std::string window_title(const ToolkitOptions& options) {
    // Tests whether a title was given, not whether it has text, so an empty -title is kept as the
    // title.
    if (options.title) return *options.title;
    // instance_name has a default, so only the flag tells that -name was used.
    if (options.instance_named) return options.instance_name;
    return "CPU Dashboard - monitor";
}

bool is_resource_line(const std::string& line) {
    size_t colon = line.find(':');
    if (colon == std::string::npos) return false;
    // The colon itself is not blank, so the search finds it at the latest: "a: x" gives 0 < 1 and
    // passes, " : x" gives 1 < 1 and fails.
    return line.find_first_not_of(" \t") < colon;
}

std::string display_failure_message(const std::optional<std::string>& asked,
                                    const char* environment) {
    std::string name = asked.value_or("");
    // XOpenDisplay takes an empty name as none and falls back to DISPLAY.
    if (name.empty() && environment != nullptr) name = environment;
    if (name.empty()) return "cpu-dashboard: cannot open display: no DISPLAY set";
    return "cpu-dashboard: cannot open display \"" + name + "\"";
}
