#pragma once

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <optional>
#include <string>
#include <vector>

// The X resources the dashboard reads.

// The server's resource database, as xrdb sets it (it arrives with the
// connection: no round trip), with the -xrm lines laid over it in order.
// The caller destroys it with XrmDestroyDatabase; it may be null when there
// is nothing in it.
XrmDatabase resource_database(Display* display, const std::vector<std::string>& lines);

// The value of the resource of that full name and class, or nullopt.
std::optional<std::string> resource_value(XrmDatabase database, const std::string& name,
                                          const std::string& class_name);

struct ToolkitOptions;

// Sets the PANELKIT_ variables the environment leaves unset from the
// dashboard's resources under `instance_name` and CpuDashboard.
void fill_variables_from_database(XrmDatabase database, const std::string& instance_name);

// Fills in the geometry, iconic start and title the command line left out
// from the window's resources under its instance name and CpuDashboard.
void fill_window_options_from_database(XrmDatabase database, ToolkitOptions& options);
