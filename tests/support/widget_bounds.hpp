#pragma once

// Where a widget may leave pixels: its rectangle with the outline's last
// column and row and, when its panel is a card, the box of the card's
// shadow. Everything else of the window must stay as it was.

#include <algorithm>
#include <ostream>
#include <vector>

#include "kit/card_image.hpp"
#include "kit/cards.hpp"
#include "kit/look.hpp"
#include "kit/panels.hpp"
#include "kit/styles.hpp"
#include "tests/support/card_boxes.hpp"
#include "tests/support/window_image.hpp"
#include "widgets/dashboard_layout.hpp"
#include "widgets/widget.hpp"

// A box of pixels: left and top included, right and bottom excluded.
struct PixelBox {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;

    bool contains(int x, int y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
};

inline PixelBox outline_box(const WidgetRect& rect) {
    return PixelBox{rect.x1, rect.y1, rect.x2 + 1, rect.y2 + 1};
}

// The box of the pixels with alpha above 0 of the card that the current
// look draws over the rectangle, with its shadow at full scale.
inline PixelBox card_shadow_box(const WidgetRect& rect, int radius) {
    const CardKey key = card_key(rect.x1, rect.y1, rect.x2, rect.y2, radius, {}, {}, {}, 1.0);
    CardPixels rendered = render_card_image(key);
    const CardImage image{std::move(rendered.pixels), rendered.width, rendered.height,
                          card_margin(key)};
    const Rect box = visible_box(image.pixels, image.width, image.height);
    const int left = rect.x1 - image.margin + box.x;
    const int top = rect.y1 - image.margin + box.y;
    return PixelBox{left, top, left + box.width, top + box.height};
}

// The boxes a widget at the rectangle may draw into: the badge's card takes
// no font into its radius, the other panels the style's.
inline std::vector<PixelBox> widget_bounds(const WidgetRect& rect, const Style& style, bool badge) {
    std::vector<PixelBox> boxes{outline_box(rect)};
    if (!rounding_active()) return boxes;
    const int width = rect.x2 - rect.x1;
    const int height = rect.y2 - rect.y1;
    const int radius = badge ? corner_radius(0, width, height)
                             : panel_card(style, Rgb{}, true, width, height).radius;
    boxes.push_back(card_shadow_box(rect, radius));
    return boxes;
}

// The boxes of the dashboard's five widgets.
inline std::vector<PixelBox> dashboard_bounds(const Style& style) {
    std::vector<PixelBox> boxes;
    for (const WidgetRect* rect :
         {&load_badge_needs.place, &usage_bar_needs.place, &core_grid_needs.place,
          &arc_gauge_needs.place, &history_graph_needs.place}) {
        for (const PixelBox& box : widget_bounds(*rect, style, rect == &load_badge_needs.place))
            boxes.push_back(box);
    }
    return boxes;
}

inline bool inside_any(const std::vector<PixelBox>& boxes, int x, int y) {
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const PixelBox& box) { return box.contains(x, y); });
}

// The pixels of a read-back outside every box that are not `expected`: how
// many, and the first of them.
struct StrayPixels {
    int count = 0;
    int x = -1;
    int y = -1;
    Rgb rgb;
};

inline StrayPixels stray_pixels(const WindowImage& image, int width, int height,
                                const std::vector<PixelBox>& boxes, Rgb expected) {
    StrayPixels stray;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (inside_any(boxes, x, y)) continue;
            const Rgb rgb = image.at(x, y);
            if (rgb == expected) continue;
            if (stray.count == 0) stray = StrayPixels{0, x, y, rgb};
            ++stray.count;
        }
    }
    return stray;
}

inline std::ostream& operator<<(std::ostream& out, const StrayPixels& stray) {
    if (stray.count == 0) return out << "no stray pixel";
    out << stray.count << " stray pixels, the first at (" << stray.x << ", " << stray.y << "): ";
    PrintTo(stray.rgb, &out);
    return out;
}
