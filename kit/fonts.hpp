#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

// X core fonts by name, cached unless PANELKIT_NO_CACHE is set; null when
// the name is empty or the server has no such font.
XFontStruct* load_font(Display* display, const std::string& name);

// A misc-fixed font of about pixel_size (clamped to 8..64) in bold or
// medium weight, with fallback sizes and "fixed" as the last resort; always
// cached, nulls included, every size and weight once. Null when display is
// null or nothing loads. Under the readable look it is one of the server's
// own bitmaps, the one bitmap_for (kit/bitmap_fonts.hpp) chooses for the
// size and weight, of those one ListFonts finds (request_bitmap_fonts, else
// when the first is asked for).
// The cache is not keyed by connection: its fonts belong to the first
// connection that loaded them, and a second one must not use them after the
// first has closed.
XFontStruct* fixed_font(Display* display, int pixel_size, bool bold);

// A size and weight a caller will ask fixed_font for.
struct FixedFontWish {
    int pixel_size;
    bool bold;

    friend bool operator==(const FixedFontWish&, const FixedFontWish&) = default;
};

// Loads ahead the fonts that fixed_font would load for the wishes and
// load_font for the names (unless PANELKIT_NO_CACHE is set), all in one
// round trip to the server; the fallbacks of fixed fonts whose first name
// fails take one more. The caches then hold exactly what the calls one by
// one would have put in them, so later calls ask the server nothing.
void prefetch_fonts(Display* display, const std::vector<FixedFontWish>& wishes,
                    const std::vector<std::string>& names = {});

// Under the readable look, sends the ListFonts of the fixed fonts' bitmaps
// without waiting for its answer, which the first fixed font then reads:
// sent before other round trips, it costs none of its own.
void request_bitmap_fonts(Display* display);

// Whether fixed_font would answer for this size and weight from its cache.
bool fixed_font_cached(int pixel_size, bool bold);

// Forgets the fonts of a connection about to close, and every fixed font:
// one opened later may have its address.
void forget_display_fonts(Display* display);

// Forgets every fixed font. The cache keeps them without their connection,
// as the program opens one; a second connection must not be answered with
// the first one's fonts.
void forget_fixed_fonts();
