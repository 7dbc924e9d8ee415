#pragma once

#include <array>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "options/toolkit_options.hpp"

// X resources stand in for the PANELKIT_ variables: a resource gives its
// variable a value only when the variable is not in the environment at all,
// so the command line wins over the environment and the environment over
// the resources, with every reader of a variable left as it is.

struct ResourceSetting {
    const char* name;        // looked up as INSTANCE.name
    const char* class_name;  // and as CpuDashboard.ClassName
    const char* variable;    // null for a resource of the window's
};

inline constexpr std::array<ResourceSetting, 7> resource_settings{{
    {"theme", "Theme", "PANELKIT_THEME"},
    {"renderMode", "RenderMode", "PANELKIT_RENDER_MODE"},
    {"rounded", "Rounded", "PANELKIT_ROUNDED"},
    {"noCache", "NoCache", "PANELKIT_NO_CACHE"},
    {"scale", "Scale", "PANELKIT_SCALE"},
    {"contrast", "Contrast", "PANELKIT_CONTRAST"},
    {"kinds", "Kinds", "PANELKIT_KINDS"},
}};

// A resource's value as its variable's value, or what it should have been.
struct VariableValue {
    std::optional<std::string> value;
    std::string wanted;  // set when value is not, such as "high|normal"
};

// The variable's value for a resource value: a theme name (or empty for
// none), a render mode, a scale as PANELKIT_SCALE takes it, "high" or
// "normal" contrast, or for rounded, noCache and kinds a boolean (true, false, yes,
// no, on, off, 1 or 0, in any case) as "on" or "off". Blanks around the
// value do not count.
VariableValue variable_value(const ResourceSetting& setting, std::string_view resource);

// The value of one resource, or nullopt when the database has none.
using ResourceLookup = std::function<std::optional<std::string>(const ResourceSetting&)>;

// For every setting whose variable is unset, sets it from its resource; a
// bad resource is reported on `err` ("cpu-dashboard: ignoring resource ...")
// and leaves it unset.
void fill_variables_from_resources(const ResourceLookup& lookup, std::FILE* err = stderr);

// The resources of the window and of its tick, which stand in for the
// toolkit options of the same names that the command line left out.
inline constexpr std::array<ResourceSetting, 4> window_resource_settings{{
    {"geometry", "Geometry", nullptr},
    {"iconic", "Iconic", nullptr},
    {"title", "Title", nullptr},
    {"update", "Update", nullptr},
}};

// Fills in -geometry, -iconic, -title and -update from their resources
// where the command line gave none (iconic takes the booleans above, update
// what -update takes); a bad resource is reported on `err` as the
// variables' are and left out.
void fill_window_options_from_resources(const ResourceLookup& lookup, ToolkitOptions& options,
                                        std::FILE* err = stderr);
