#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

// Opens and queries every named font with one round trip to the server:
// the requests are all sent before the first reply is waited for. The
// result holds, in the order of the names, what XLoadQueryFont would give
// for each, or null for a name the server has no font for (the server's
// refusals are taken here, quietly, as XLoadQueryFont takes them).
std::vector<XFontStruct*> load_query_fonts(Display* display, const std::vector<std::string>& names);
