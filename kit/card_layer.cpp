#include "kit/card_layer.hpp"

#include <X11/Xutil.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "kit/cards.hpp"

namespace {

// A card as the layer holds it: where it was drawn, and the box of its
// visible pixels in frame coordinates (clipped to the frame).
struct LayerCard {
    CardKey key;
    int x1 = 0;
    int y1 = 0;
    XRectangle box{};
};

struct CardLayer {
    CardFrame frame;
    bool active = false;
    bool fresh = false;
    bool missed = false;
    std::vector<LayerCard> cards;  // in the order they were composed
    // Puts a region composed again into the layer, whatever clip the frame's
    // GC has for its copies; made for the display at first use (one of
    // another connection goes with it), good for every layer of its depth.
    GC put_gc = nullptr;
    Display* put_display = nullptr;
};

GC layer_put_gc(CardLayer& layer) {
    const CardFrame& frame = layer.frame;
    if (layer.put_gc == nullptr || layer.put_display != frame.display) {
        layer.put_gc = XCreateGC(frame.display, frame.layer, 0, nullptr);
        layer.put_display = frame.display;
    }
    return layer.put_gc;
}

CardLayer& card_layer() {
    static CardLayer layer;
    return layer;
}

// Rows rendered and blended at a time, so that a large card needs no
// buffer of its whole size.
constexpr int band_rows = 32;

bool overlaps(const XRectangle& a, const XRectangle& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

XRectangle intersection(const XRectangle& a, const XRectangle& b) {
    int left = std::max<int>(a.x, b.x);
    int top = std::max<int>(a.y, b.y);
    int right = std::min(a.x + a.width, b.x + b.width);
    int bottom = std::min(a.y + a.height, b.y + b.height);
    if (right <= left || bottom <= top) return XRectangle{};
    return XRectangle{static_cast<short>(left), static_cast<short>(top),
                      static_cast<unsigned short>(right - left),
                      static_cast<unsigned short>(bottom - top)};
}

XRectangle clipped_to(const XRectangle& box, int width, int height) {
    return intersection(box, XRectangle{0, 0, static_cast<unsigned short>(width),
                                        static_cast<unsigned short>(height)});
}

// The card's rows that cover frame rows top .. top + rows - 1, rendered.
CardImage card_band(const CardKey& key, int origin_y, int top, int rows) {
    CardPixels band = render_card_rows(key, top - origin_y, rows);
    return CardImage{std::move(band.pixels), band.width, band.height, card_margin(key)};
}

// The card's pixels in `box` (frame coordinates) blended over the flat
// background and put into the layer, band by band; what the blend makes of
// them over a frame of that colour.
void compose_over_background(const CardFrame& frame, const CardKey& key, int origin_x, int origin_y,
                             const XRectangle& box) {
    // The little-endian bytes of the background pixel, as a read-back gives them.
    std::vector<unsigned char> below(static_cast<size_t>(box.width) * 4);
    for (size_t i = 0; i < box.width; ++i) {
        for (int byte = 0; byte < 4; ++byte)
            below[4 * i + byte] = static_cast<unsigned char>(frame.background >> (8 * byte));
    }
    std::vector<uint32_t> blended(static_cast<size_t>(box.width) * band_rows);
    for (int top = 0; top < box.height; top += band_rows) {
        int rows = std::min(band_rows, box.height - top);
        const CardImage band = card_band(key, origin_y, box.y + top, rows);
        for (int j = 0; j < rows; ++j) {
            const uint32_t* source =
                band.pixels.data() + static_cast<size_t>(j) * band.width + (box.x - origin_x);
            blend_card_row(source, below.data(),
                           blended.data() + static_cast<size_t>(j) * box.width, box.width);
        }
        put_card_words(frame.display, frame.layer, frame.gc, blended, box.width, rows, box.x,
                       box.y + top);
    }
}

// Whether two keys make cards of one shape, their colours aside: the same
// pixels visible, composed the same way.
bool same_shape(const CardKey& a, const CardKey& b) {
    return a.width == b.width && a.height == b.height && a.radius == b.radius &&
           a.border_width == b.border_width && a.shadow_offset_y == b.shadow_offset_y &&
           a.shadow_blur == b.shadow_blur && a.shadow_alpha == b.shadow_alpha;
}

// Composes the layer's region afresh, in memory: the background, then every
// card held that meets the region, in the order they were composed, as a
// fresh frame would compose them there.
void recompose(CardLayer& layer, const XRectangle& region) {
    const CardFrame& frame = layer.frame;
    const size_t width = region.width;
    std::vector<uint32_t> words(width * region.height,
                                static_cast<uint32_t>(frame.background & 0xFFFFFF));
    std::vector<unsigned char> below(width * 4);
    std::vector<uint32_t> row(width);
    for (const LayerCard& card : layer.cards) {
        const XRectangle part = intersection(card.box, region);
        if (part.width == 0) continue;
        const int margin = card_margin(card.key);
        const int origin_x = card.x1 - margin, origin_y = card.y1 - margin;
        const CardImage band = card_band(card.key, origin_y, part.y, part.height);
        for (int j = 0; j < part.height; ++j) {
            uint32_t* line = words.data() + static_cast<size_t>(part.y - region.y + j) * width +
                             (part.x - region.x);
            // The words beneath as a read-back would give their bytes.
            for (int i = 0; i < part.width; ++i) {
                for (int byte = 0; byte < 4; ++byte)
                    below[4 * i + byte] = static_cast<unsigned char>(line[i] >> (8 * byte));
            }
            const uint32_t* source =
                band.pixels.data() + static_cast<size_t>(j) * band.width + (part.x - origin_x);
            blend_card_row(source, below.data(), row.data(), part.width);
            std::copy(row.begin(), row.begin() + part.width, line);
        }
    }
    put_card_words(frame.display, frame.layer, layer_put_gc(layer), words, region.width,
                   region.height, region.x, region.y);
}

// Composes a card of a fresh frame into the layer and copies it into the frame.
// Composes a card of a fresh frame into the layer; over the cards before it,
// in memory with them, so that nothing is read back.
void compose(CardLayer& layer, const CardKey& key, int x1, int y1) {
    const CardFrame& frame = layer.frame;
    const int margin = card_margin(key);
    const int origin_x = x1 - margin;
    const int origin_y = y1 - margin;
    const CardBox visible = visible_card_box(key);
    XRectangle bounds{
        static_cast<short>(visible.x + origin_x), static_cast<short>(visible.y + origin_y),
        static_cast<unsigned short>(visible.width), static_cast<unsigned short>(visible.height)};
    const LayerCard card{key, x1, y1, clipped_to(bounds, frame.width, frame.height)};
    const bool over_background =
        std::none_of(layer.cards.begin(), layer.cards.end(),
                     [&](const LayerCard& c) { return overlaps(c.box, card.box); });
    layer.cards.push_back(card);
    if (card.box.width == 0) return;
    if (over_background) {
        compose_over_background(frame, key, origin_x, origin_y, card.box);
    } else {
        recompose(layer, card.box);
    }
}

void copy_from_layer(const CardFrame& frame, const XRectangle& box) {
    if (box.width == 0) return;
    XCopyArea(frame.display, frame.layer, frame.frame, frame.gc, box.x, box.y, box.width,
              box.height, box.x, box.y);
}

}  // namespace

void begin_card_frame(const CardFrame& frame, bool fresh) {
    CardLayer& layer = card_layer();
    layer.frame = frame;
    // Without a layer pixmap, cards drawn into the frame are read back there.
    layer.active = frame.layer != 0;
    layer.fresh = fresh;
    layer.missed = false;
    if (!fresh || !layer.active) return;
    layer.cards.clear();
    XSetForeground(frame.display, frame.gc, frame.background);
    XFillRectangle(frame.display, frame.layer, frame.gc, 0, 0, frame.width, frame.height);
}

bool end_card_frame() {
    CardLayer& layer = card_layer();
    layer.active = false;
    return !layer.missed;
}

bool in_card_frame(Drawable drawable) {
    const CardLayer& layer = card_layer();
    return layer.active && drawable == layer.frame.frame;
}

void draw_frame_card(const CardKey& key, int x1, int y1) {
    CardLayer& layer = card_layer();
    if (layer.fresh) {
        compose(layer, key, x1, y1);
        copy_from_layer(layer.frame, layer.cards.back().box);
        return;
    }
    auto held = std::find_if(layer.cards.begin(), layer.cards.end(), [&](const LayerCard& card) {
        return card.key == key && card.x1 == x1 && card.y1 == y1;
    });
    if (held == layer.cards.end()) {
        // A card of the same shape in the same place in other colours (the
        // badge's level strip in a new colour) takes its place, with the
        // cards beneath and above it there composed again. Composing any
        // other now would put it over the layer's cards in an order no frame
        // drew; the frame starts over instead.
        held = std::find_if(layer.cards.begin(), layer.cards.end(), [&](const LayerCard& card) {
            return card.x1 == x1 && card.y1 == y1 && same_shape(card.key, key);
        });
        if (held == layer.cards.end()) {
            layer.missed = true;
            return;
        }
        held->key = key;
        recompose(layer, held->box);
    }
    // Only the card's rectangle, with the column and row past it that a
    // widget's outline takes, can have been drawn over since the fresh
    // frame; its shadow around that stays as the fresh frame left it.
    XRectangle drawn_over{static_cast<short>(x1), static_cast<short>(y1),
                          static_cast<unsigned short>(key.width + 1),
                          static_cast<unsigned short>(key.height + 1)};
    copy_from_layer(layer.frame, intersection(held->box, drawn_over));
}
