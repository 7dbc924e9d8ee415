/*
 * Builds one resource database from the server's string and the command line's, then hands the
 * option code a lookup function over it, so that code needs no Xrm calls of its own.
 */
#include "app/resources.hpp"

#include "options/resources.hpp"
#include "options/toolkit_options.hpp"

XrmDatabase resource_database(Display* display, const std::vector<std::string>& lines) {
    XrmInitialize();
    const char* server = XResourceManagerString(display);
    XrmDatabase database = server != nullptr ? XrmGetStringDatabase(server) : nullptr;
    // XrmPutLineResource creates the database when it is still null, and a later line replaces an
    // earlier one for the same resource.
    for (const std::string& line : lines) XrmPutLineResource(&database, line.c_str());
    return database;
}

std::optional<std::string> resource_value(XrmDatabase database, const std::string& name,
                                          const std::string& class_name) {
    if (database == nullptr) return std::nullopt;
    char* type = nullptr;
    XrmValue value{};
    if (!XrmGetResource(database, name.c_str(), class_name.c_str(), &type, &value) ||
        value.addr == nullptr)
        return std::nullopt;
    // Copied because the value's bytes belong to the database and go with it.
    return std::string(value.addr);
}

namespace {

ResourceLookup lookup_in(XrmDatabase database, const std::string& instance_name) {
    // Only the handle is captured, not the database, so the lookup must not be called after
    // XrmDestroyDatabase.
    return [database, instance_name](const ResourceSetting& setting) {
        return resource_value(database, instance_name + "." + setting.name,
                              std::string(resource_class) + "." + setting.class_name);
    };
}

}  // namespace

void fill_variables_from_database(XrmDatabase database, const std::string& instance_name) {
    fill_variables_from_resources(lookup_in(database, instance_name));
}

void fill_window_options_from_database(XrmDatabase database, ToolkitOptions& options) {
    fill_window_options_from_resources(lookup_in(database, options.instance_name), options);
}
