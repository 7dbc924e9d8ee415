#include "kit/card_layer.hpp"

#include <X11/Xutil.h>

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kit/card_pieces.hpp"
#include "kit/cards.hpp"
#include "kit/x_rect.hpp"

namespace {

// Pixmaps of one connection; beyond this many they are all freed at once.
constexpr size_t max_server_pieces = 256;

// The layer's GC, made at first use, good for every layer of its depth.
GC layer_put_gc(CardLayer& layer) {
    LayerPieces& pieces = layer.pieces;
    if (pieces.put_gc == nullptr) {
        XGCValues values;
        values.graphics_exposures = False;
        pieces.put_gc =
            XCreateGC(layer.frame.display, layer.frame.layer, GCGraphicsExposures, &values);
    }
    return pieces.put_gc;
}

using HeldPixmaps = std::unordered_map<PieceKey, Pixmap, PieceKeyHash>;

void free_all(HeldPixmaps& held, Display* display) {
    for (const auto& [key, pixmap] : held) XFreePixmap(display, pixmap);
    held.clear();
}

void keep_within_capacity(LayerPieces& pieces, Display* display) {
    if (pieces.pixmaps.size() + pieces.unused.size() + pieces.tiles.size() < max_server_pieces)
        return;
    free_all(pieces.pixmaps, display);
    free_all(pieces.unused, display);
    free_all(pieces.tiles, display);
}

// The piece of `key` held, taken back from those the composition before
// used where this one has not yet; 0 when none is.
Pixmap held_piece(LayerPieces& pieces, const PieceKey& key) {
    if (auto found = pieces.pixmaps.find(key); found != pieces.pixmaps.end()) return found->second;
    auto unused = pieces.unused.find(key);
    if (unused == pieces.unused.end()) return 0;
    const Pixmap pixmap = unused->second;
    pieces.pixmaps.insert(pieces.unused.extract(unused));
    return pixmap;
}

// The pixmap holding a shared patch's pixels, put on the server the first
// time they are drawn.
Pixmap server_piece(CardLayer& layer, const CardPatch& patch) {
    const CardFrame& frame = layer.frame;
    LayerPieces& pieces = layer.pieces;
    const bool rows = patch.fill == PieceFill::rows, columns = patch.fill == PieceFill::columns;
    PieceKey key{patch.fill, columns ? 1 : patch.box.width, rows ? 1 : patch.box.height,
                 patch.pixels};
    if (const Pixmap held = held_piece(pieces, key)) return held;
    keep_within_capacity(pieces, frame.display);
    const int screen = DefaultScreen(frame.display);
    Pixmap pixmap = XCreatePixmap(frame.display, frame.layer, key.width, key.height,
                                  DefaultDepth(frame.display, screen));
    put_card_pixels(frame.display, pixmap, layer_put_gc(layer), key.pixels, key.width, key.height,
                    0, 0);
    pieces.pixmaps.emplace(std::move(key), pixmap);
    return pixmap;
}

void put_patch(CardLayer& layer, const CardPatch& patch) {
    const CardFrame& frame = layer.frame;
    GC gc = layer_put_gc(layer);
    const Rect& box = patch.box;
    if (!patch.shared) {
        std::vector<uint32_t> pixels = patch.pixels;
        put_card_pixels(frame.display, frame.layer, gc, pixels, box.width, box.height, box.x,
                        box.y);
        return;
    }
    Pixmap pixmap = server_piece(layer, patch);
    if (patch.fill == PieceFill::image) {
        XCopyArea(frame.display, pixmap, frame.layer, gc, 0, 0, box.width, box.height, box.x,
                  box.y);
        return;
    }
    // A row or a column repeated over the box: the pixmap as a tile laid
    // from the box's corner.
    XSetTile(frame.display, gc, pixmap);
    XSetTSOrigin(frame.display, gc, box.x, box.y);
    XSetFillStyle(frame.display, gc, FillTiled);
    XFillRectangle(frame.display, frame.layer, gc, box.x, box.y, box.width, box.height);
    XSetFillStyle(frame.display, gc, FillSolid);
}

// A card's drawing into the layer: the patches beneath, every rectangle of
// one pixel in one request, the patches over them.
void draw_into_layer(CardLayer& layer, const CardDrawing& drawing) {
    const CardFrame& frame = layer.frame;
    for (const CardPatch& patch : drawing.under) put_patch(layer, patch);
    GC gc = layer_put_gc(layer);
    std::vector<XRectangle> rectangles;
    for (const auto& [pixel, boxes] : drawing.fills) {
        rectangles.clear();
        for (const Rect& box : boxes) rectangles.push_back(x_rectangle(box));
        XSetForeground(frame.display, gc, pixel);
        XFillRectangles(frame.display, frame.layer, gc, rectangles.data(),
                        static_cast<int>(rectangles.size()));
    }
    for (const CardPatch& patch : drawing.over) put_patch(layer, patch);
}

// The card's rows that cover frame rows top .. top + rows - 1, rendered.
CardImage card_band(const CardKey& key, int origin_y, int top, int rows) {
    CardPixels band = render_card_rows(key, top - origin_y, rows);
    return CardImage{std::move(band.pixels), band.width, band.height, card_margin(key)};
}

// Whether two keys make cards of one shape, their colours aside: the same
// pixels visible, composed the same way.
bool same_shape(const CardKey& a, const CardKey& b) {
    return a.width == b.width && a.height == b.height && a.radius == b.radius &&
           a.border_width == b.border_width && a.shadow_offset_y == b.shadow_offset_y &&
           a.shadow_blur == b.shadow_blur && a.shadow_alpha == b.shadow_alpha;
}

// The layer's region composed afresh, in memory: the background, then the
// first `count` cards held that meet the region, in the order they were
// composed, as a fresh frame would compose them there.
std::vector<uint32_t> composed_region(const CardLayer& layer, const Rect& region, size_t count) {
    const CardFrame& frame = layer.frame;
    const size_t width = region.width;
    std::vector<uint32_t> pixels(width * region.height,
                                 static_cast<uint32_t>(frame.background & 0xFFFFFF));
    std::vector<unsigned char> below(width * 4);
    std::vector<uint32_t> row(width);
    for (size_t k = 0; k < count && k < layer.cards.size(); ++k) {
        const LayerCard& card = layer.cards[k];
        const Rect part = intersection(card.box, region);
        if (is_empty(part)) continue;
        const int margin = card_margin(card.key);
        const int origin_x = card.x1 - margin, origin_y = card.y1 - margin;
        const CardImage band = card_band(card.key, origin_y, part.y, part.height);
        for (int j = 0; j < part.height; ++j) {
            uint32_t* line = pixels.data() + static_cast<size_t>(part.y - region.y + j) * width +
                             (part.x - region.x);
            // The pixels beneath as a read-back would give their bytes.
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
    return pixels;
}

// Puts the region composed afresh from every card held into the layer.
void recompose(CardLayer& layer, const Rect& region) {
    std::vector<uint32_t> pixels = composed_region(layer, region, layer.cards.size());
    put_card_pixels(layer.frame.display, layer.frame.layer, layer_put_gc(layer), pixels,
                    region.width, region.height, region.x, region.y);
}

// The card's flat bands in frame coordinates, cut to `box`.
std::vector<FlatBand> placed_bands(const std::vector<CardPiece>& pieces, int origin_x, int origin_y,
                                   const Rect& box) {
    std::vector<FlatBand> placed;
    for (FlatBand band : flat_bands(pieces)) {
        band.box = intersection(
            Rect{band.box.x + origin_x, band.box.y + origin_y, band.box.width, band.box.height},
            box);
        if (!is_empty(band.box)) placed.push_back(band);
    }
    return placed;
}

// Composes a card of a fresh frame into the layer in pieces, over the
// background or, in memory, over the cards before it, so that nothing is
// read back.
void compose(CardLayer& layer, const CardKey& key, int x1, int y1) {
    const CardFrame& frame = layer.frame;
    const int margin = card_margin(key);
    const int origin_x = x1 - margin;
    const int origin_y = y1 - margin;
    const std::vector<CardPiece> pieces = card_pieces(key, layer.shadows);
    const Rect visible = visible_box_of(pieces);
    const Rect bounds{visible.x + origin_x, visible.y + origin_y, visible.width, visible.height};
    LayerCard card{key, x1, y1, intersection(bounds, Rect{0, 0, frame.width, frame.height}), {}};
    card.bands = placed_bands(pieces, origin_x, origin_y, card.box);
    bool over_background = true;
    for (LayerCard& before : layer.cards) {
        if (!intersects(before.box, card.box)) continue;
        over_background = false;
        before.bands = bands_clear_of(before.bands, card.box);
    }
    layer.cards.push_back(std::move(card));
    const Rect box = layer.cards.back().box;
    if (is_empty(box)) return;
    CardBeneath beneath{static_cast<uint32_t>(frame.background & 0xFFFFFF), nullptr, Rect{}};
    std::vector<uint32_t> below;
    if (!over_background) {
        below = composed_region(layer, box, layer.cards.size() - 1);
        beneath = CardBeneath{0, below.data(), box};
    }
    draw_into_layer(layer, card_drawing(pieces, origin_x, origin_y, box, beneath));
}

void copy_from_layer(const CardFrame& frame, const Rect& box) {
    if (is_empty(box)) return;
    XCopyArea(frame.display, frame.layer, frame.frame, frame.gc, box.x, box.y, box.width,
              box.height, box.x, box.y);
}

bool intersects_part(const Rect& box, const std::vector<Rect>* part) {
    if (part == nullptr) return !is_empty(box);
    return std::any_of(part->begin(), part->end(),
                       [&](const Rect& r) { return intersects(r, box); });
}

// The pixels of `box` within the part (rectangles apart from each other).
long area_within(const Rect& box, const std::vector<Rect>* part) {
    if (part == nullptr) return area_of(box);
    long area = 0;
    for (const Rect& rect : *part) area += area_of(intersection(rect, box));
    return area;
}

// Below this many pixels of a card's flat middle drawn again, one copy of
// the card's box costs less than a tile's requests and the rim's copies.
constexpr long least_tiled_area = 4096;

// Columns of the tiles a card's flat middle is filled from: a tile this
// wide is laid row by row like a copy from memory the cache holds, where a
// narrower one is laid far slower.
constexpr int tile_width = 256;

// The tile of a card's flat middle, `bands` top to bottom: its rows' pixels,
// `tile_width` columns wide, kept with the shadow's pieces by the pixels of
// one column. It is made on the server from the layer, whose pixels of the
// bands (at `flat`) are those pixels.
PieceKey tile_key(const std::vector<FlatBand>& bands, const Rect& flat) {
    PieceKey key{PieceFill::columns, tile_width, flat.height, {}};
    key.pixels.reserve(flat.height);
    for (const FlatBand& band : bands)
        key.pixels.insert(key.pixels.end(), band.box.height, band.pixel);
    return key;
}

Rect bands_box(const std::vector<FlatBand>& bands) {
    Rect box;
    for (const FlatBand& band : bands) box = bounding_box(box, band.box);
    return box;
}

Pixmap flat_tile(CardLayer& layer, const std::vector<FlatBand>& bands, const Rect& flat) {
    const CardFrame& frame = layer.frame;
    LayerPieces& pieces = layer.pieces;
    PieceKey key = tile_key(bands, flat);
    auto found = pieces.tiles.find(key);
    if (found != pieces.tiles.end()) return found->second;
    keep_within_capacity(pieces, frame.display);
    const int screen = DefaultScreen(frame.display);
    Pixmap tile = XCreatePixmap(frame.display, frame.layer, tile_width, flat.height,
                                DefaultDepth(frame.display, screen));
    GC gc = layer_put_gc(layer);
    XCopyArea(frame.display, frame.layer, tile, gc, flat.x, flat.y, 1, flat.height, 0, 0);
    for (int filled = 1; filled < tile_width; filled *= 2)
        XCopyArea(frame.display, tile, tile, gc, 0, 0, filled, flat.height, filled, 0);
    pieces.tiles.emplace(std::move(key), tile);
    return tile;
}

// Frees the tiles that no card the layer holds is filled from: those of
// the sizes and colours it no longer draws.
void free_unheld_tiles(CardLayer& layer) {
    HeldPixmaps& tiles = layer.pieces.tiles;
    if (tiles.empty()) return;
    HeldPixmaps kept;
    for (const LayerCard& card : layer.cards) {
        auto found = tiles.find(tile_key(card.bands, bands_box(card.bands)));
        if (found != tiles.end()) kept.insert(tiles.extract(found));
    }
    free_all(tiles, layer.frame.display);
    tiles = std::move(kept);
}

// Fills `box` of the frame from the tile laid from `origin`.
void fill_tiled(const CardFrame& frame, Pixmap tile, const Rect& origin, const Rect& box) {
    XGCValues values;
    values.tile = tile;
    values.ts_x_origin = origin.x;
    values.ts_y_origin = origin.y;
    values.fill_style = FillTiled;
    XChangeGC(frame.display, frame.gc, GCTile | GCTileStipXOrigin | GCTileStipYOrigin | GCFillStyle,
              &values);
    XFillRectangle(frame.display, frame.frame, frame.gc, box.x, box.y, box.width, box.height);
    XSetFillStyle(frame.display, frame.gc, FillSolid);
}

// Puts the layer's pixels of `area` of a held card back into the frame: its
// flat middle there filled from a tile, which reads no more than the tile,
// and the rest around it (the card's rim, its corners, what lies over it)
// copied from the layer.
void restore(CardLayer& layer, const LayerCard& card, const Rect& area,
             const std::vector<Rect>* part) {
    const CardFrame& frame = layer.frame;
    const Rect bands = bands_box(card.bands);
    const Rect flat = intersection(bands, area);
    if (bands.width < tile_width || area_within(flat, part) < least_tiled_area) {
        if (intersects_part(area, part)) copy_from_layer(frame, area);
        return;
    }
    std::vector<Rect> around;
    add_difference(area, flat, around);
    for (const Rect& rim : around)
        if (intersects_part(rim, part)) copy_from_layer(frame, rim);
    if (intersects_part(flat, part))
        fill_tiled(frame, flat_tile(layer, card.bands, bands), bands, flat);
}

// A card composed again in other colours has the bands of its new key,
// clear of the cards after it.
void rebuild_bands(CardLayer& layer, size_t index) {
    LayerCard& card = layer.cards[index];
    const int margin = card_margin(card.key);
    card.bands = placed_bands(card_pieces(card.key, layer.shadows), card.x1 - margin,
                              card.y1 - margin, card.box);
    for (size_t after = index + 1; after < layer.cards.size(); ++after)
        card.bands = bands_clear_of(card.bands, layer.cards[after].box);
}

}  // namespace

void release_card_layer(Display* display, CardLayer& layer) {
    free_all(layer.pieces.pixmaps, display);
    free_all(layer.pieces.unused, display);
    free_all(layer.pieces.tiles, display);
    if (layer.pieces.put_gc != nullptr) XFreeGC(display, layer.pieces.put_gc);
    layer.pieces = LayerPieces{};
    layer.cards.clear();
}

void begin_card_frame(CardLayer& layer, const CardFrame& frame, bool fresh) {
    layer.frame = frame;
    layer.fresh = fresh;
    layer.missed = false;
    if (!fresh) return;
    layer.cards.clear();
    // The pieces wait for this composition to use them again; those it
    // leaves, drawn only at another size or in another look, are freed at
    // its end.
    LayerPieces& pieces = layer.pieces;
    free_all(pieces.unused, frame.display);
    std::swap(pieces.pixmaps, pieces.unused);
    XSetForeground(frame.display, frame.gc, frame.background);
    XFillRectangle(frame.display, frame.layer, frame.gc, 0, 0, frame.width, frame.height);
}

bool end_card_frame(CardLayer& layer) {
    if (layer.fresh) {
        free_all(layer.pieces.unused, layer.frame.display);
        free_unheld_tiles(layer);
    }
    return !layer.missed;
}

void draw_frame_card(CardLayer& layer, const CardKey& key, int x1, int y1,
                     const std::vector<Rect>* part) {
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
        rebuild_bands(layer, static_cast<size_t>(held - layer.cards.begin()));
    }
    // Only the card's rectangle, with the column and row past it that a
    // widget's outline takes, can have been drawn over since the fresh
    // frame; its shadow around that stays as the fresh frame left it.
    const Rect drawn_over{x1, y1, key.width + 1, key.height + 1};
    restore(layer, *held, intersection(held->box, drawn_over), part);
}
