#pragma once

#include <vector>

#include "app/dashboard_widgets.hpp"
#include "kit/fonts.hpp"

// The fixed fonts the five widgets draw with at their present places, in
// the sizes and weights their draws ask for: loaded ahead of a frame, in one
// round trip, they cost the frame no wait.
std::vector<FixedFontWish> dashboard_font_wishes(const DashboardWidgets& widgets);
