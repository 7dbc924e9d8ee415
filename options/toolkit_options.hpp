#pragma once

#include <optional>
#include <string>
#include <vector>

#include "options/geometry.hpp"
#include "options/tick_interval.hpp"

// The options every X program takes (-display, -geometry, -name, -title,
// -iconic, -xrm), the tick's -update as xload takes it, and --help and
// --version, taken out of the command line before the dashboard's own
// options are read.

// What --help or --version asks for instead of a run.
enum class InfoRequest { none, usage, version };

struct ToolkitOptions {
    std::optional<std::string> display;           // -display NAME, --display NAME
    std::optional<Geometry> geometry;             // -geometry GEOMETRY
    std::string instance_name = "cpu-dashboard";  // -name NAME
    bool instance_named = false;                  // -name was given
    std::optional<std::string> title;             // -title NAME, else the title resource
    bool iconic = false;                          // -iconic
    std::vector<std::string> resource_lines;      // -xrm LINE, in order
    std::optional<TickInterval> update;           // -update SECONDS
    InfoRequest request = InfoRequest::none;      // the first of --help and --version
};

// The resource class the dashboard's resources are looked up under.
inline constexpr char resource_class[] = "CpuDashboard";

// Takes the options above out of the arguments; a value is the next argument
// whatever it looks like, and a later -display, -geometry, -name or -update
// replaces an earlier one. On success `remaining` holds the program name and the
// other arguments in order; on failure `error` holds the message, without
// "error: " and without a newline.
bool take_toolkit_options(int argc, char** argv, ToolkitOptions& options,
                          std::vector<std::string>& remaining, std::string& error);

// The window's title (and icon name): -title's or the title resource's,
// else the name -name gave, as the X toolkit does, else the dashboard's own.
std::string window_title(const ToolkitOptions& options);

// Whether `line` reads as one resource line, "NAME: VALUE" with a name.
bool is_resource_line(const std::string& line);

// The message for a display that cannot be opened: the name asked for on
// the command line, else DISPLAY's (`environment`), as XOpenDisplay takes it.
std::string display_failure_message(const std::optional<std::string>& asked,
                                    const char* environment);
