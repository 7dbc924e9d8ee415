#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "kit/rgb.hpp"

// How many pixels of a window's area have exactly this colour; -1 when the
// area cannot be read back.
inline int count_rgb(Display* display, Window window, int x, int y, int width, int height,
                     Rgb rgb) {
    XColor colour{};
    colour.red = static_cast<unsigned short>(rgb.red * 257);
    colour.green = static_cast<unsigned short>(rgb.green * 257);
    colour.blue = static_cast<unsigned short>(rgb.blue * 257);
    colour.flags = DoRed | DoGreen | DoBlue;
    if (!XAllocColor(display, DefaultColormap(display, DefaultScreen(display)), &colour)) return -1;
    XImage* image = XGetImage(display, window, x, y, width, height, AllPlanes, ZPixmap);
    if (image == nullptr) return -1;
    int found = 0;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            found += XGetPixel(image, column, row) == colour.pixel;
    XDestroyImage(image);
    return found;
}
