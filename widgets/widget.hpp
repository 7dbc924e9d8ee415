#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <utility>

struct StyleRegistry;

// The fields every widget record begins with. The rectangle is left, top,
// right and bottom; a widget that is not visible draws nothing.
struct WidgetHead {
    Display* display = nullptr;
    int32_t screen = 0;
    Window window = 0;
    GC gc = nullptr;
    StyleRegistry* styles = nullptr;
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    std::string kind;
    std::string title;
    std::string style_name;
    bool visible = true;
};

// The head at `place` with its class name and title, shown, and drawing
// with the registry's default style.
inline WidgetHead named_head(WidgetHead place, std::string kind, std::string title) {
    place.kind = std::move(kind);
    place.title = std::move(title);
    place.style_name.clear();
    place.visible = true;
    return place;
}
