#include "widgets/line_stipple.hpp"

#include <algorithm>

#include "kit/bitmaps.hpp"

bool fit_line_stipple(LineStipple& stipple, Display* display, Drawable drawable, int width,
                      int height) {
    if (stipple.pixmap != 0 && stipple.width >= width && stipple.height >= height) return true;
    const int new_width = std::max(width, stipple.width);
    const int new_height = std::max(height, stipple.height);
    // Made before the old one is freed, so its id differs from the one a
    // GC may still hold as its stipple.
    const Pixmap pixmap = create_bitmap(display, drawable, new_width, new_height);
    if (pixmap == 0) return false;
    release_line_stipple(stipple, display);
    stipple.pixmap = pixmap;
    stipple.gc = XCreateGC(display, pixmap, 0, nullptr);
    stipple.width = new_width;
    stipple.height = new_height;
    return true;
}

void release_line_stipple(LineStipple& stipple, Display* display) {
    if (stipple.gc != nullptr) XFreeGC(display, stipple.gc);
    if (stipple.pixmap != 0) XFreePixmap(display, stipple.pixmap);
    stipple = LineStipple{};
}
