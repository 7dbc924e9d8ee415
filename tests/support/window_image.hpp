#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <ostream>
#include <string>
#include <vector>

#include "kit/rgb.hpp"

// Readable colours in test failures.
inline void PrintTo(const Rgb& rgb, std::ostream* out) {
    *out << "(" << rgb.red << ", " << rgb.green << ", " << rgb.blue << ")";
}

// One read-back of a window's contents, on a 24-bit true-colour screen;
// positions outside it, or a failed read-back, give (-1, -1, -1).
class WindowImage {
  public:
    WindowImage(Display* display, Window window, int width, int height)
        : image_(XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap)),
          width_(width),
          height_(height) {}
    ~WindowImage() {
        if (image_ != nullptr) XDestroyImage(image_);
    }
    WindowImage(const WindowImage&) = delete;
    WindowImage& operator=(const WindowImage&) = delete;

    Rgb at(int x, int y) const {
        if (image_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) return {-1, -1, -1};
        unsigned long pixel = XGetPixel(image_, x, y);
        return Rgb{int(pixel >> 16 & 255), int(pixel >> 8 & 255), int(pixel & 255)};
    }
    // Pixels of that colour in the rectangle.
    int count(Rgb color, int x, int y, int width, int height) const {
        int found = 0;
        for (int row = y; row < y + height; ++row) {
            for (int column = x; column < x + width; ++column) found += at(column, row) == color;
        }
        return found;
    }

  private:
    XImage* image_;
    int width_;
    int height_;
};

// Every pixel value of a drawable's top-left width x height area, row by
// row; empty when it cannot be read back.
inline std::vector<unsigned long> pixel_values(Display* display, Drawable drawable, int width,
                                               int height) {
    XImage* image = XGetImage(display, drawable, 0, 0, width, height, AllPlanes, ZPixmap);
    std::vector<unsigned long> out;
    if (image == nullptr) return out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out.push_back(XGetPixel(image, x, y));
    XDestroyImage(image);
    return out;
}

// How two readings of an area `width` pixels wide differ: empty when they
// are the same, else how many pixels and the first of them.
template <typename Pixel>
std::string pixel_differences(const std::vector<Pixel>& a, const std::vector<Pixel>& b, int width) {
    if (a.size() != b.size())
        return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    size_t count = 0, first = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        if (count++ == 0) first = i;
    }
    if (count == 0) return "";
    return std::to_string(count) + ", the first at (" + std::to_string(first % width) + ", " +
           std::to_string(first / width) + ")";
}
