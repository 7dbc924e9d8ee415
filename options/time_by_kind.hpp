#pragma once

#include <string>
#include <vector>

// Whether the dashboard starts showing CPU time by kind: --kinds, or
// PANELKIT_KINDS (which the kinds resource fills in) set to on.

// Takes every --kinds out of the arguments (program name first); true when
// there was one.
bool take_kinds_option(std::vector<std::string>& arguments);

// Whether the variable's value asks for time by kind: "on" (as the
// resource sets it), "true", "yes" or "1"; unset and anything else do not.
bool kinds_from_environment(const char* value);
