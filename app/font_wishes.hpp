#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "widgets/dashboard_widget.hpp"

// Loads, ahead of a frame, every fixed font the draws of the table's widgets
// will ask for at their present places, with the fonts named: each widget's
// fitted geometry is worked out with the fonts the cache holds, a size it
// lacks is noted and that widget's fitting stops there; the noted fonts are
// loaded at once (prefetch_fonts), and the rounds go on until no fitting
// lacks a font. One round trip a round; most texts fit at their first size.
void prefetch_dashboard_fonts(Display* display, const std::vector<DashboardWidget>& widgets,
                              const std::vector<std::string>& names = {});
