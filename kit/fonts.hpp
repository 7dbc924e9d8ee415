#pragma once

#include <X11/Xlib.h>

#include <string>

// X core fonts by name, cached unless PANELKIT_NO_CACHE is set; null when
// the name is empty or the server has no such font.
XFontStruct* load_font(Display* display, const std::string& name);

// A misc-fixed font of about pixel_size (clamped to 8..64) in bold or
// medium weight, with fallback sizes and "fixed" as the last resort; always
// cached, nulls included, every size and weight once. Null when display is
// null or nothing loads.
// The cache is not keyed by connection: its fonts belong to the first
// connection that loaded them, and a second one must not use them after the
// first has closed.
XFontStruct* fixed_font(Display* display, int pixel_size, bool bold);
