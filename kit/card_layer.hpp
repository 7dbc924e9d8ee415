#pragma once

#include <X11/Xlib.h>

#include <unordered_map>
#include <vector>

#include "kit/card_image.hpp"
#include "kit/card_pieces.hpp"
#include "kit/rect.hpp"

// Cards composed once, for frames drawn in a pixmap over a flat background.
//
// The blend of a card depends only on its image and on the pixels beneath
// it. In a frame that starts as one flat colour, where nothing but that
// colour and the cards drawn before lies beneath a card's visible pixels,
// those pixels are the same in every frame that draws the same cards. The
// card layer keeps them: a pixmap of the frame's size in which a fresh
// frame's cards are composed, in the order they are drawn, exactly as they
// would be blended over the frame itself. Every later frame copies each
// card's box from there, and nothing is read back from the frame.

// Where the frame's cards go: the frame being drawn, the layer pixmap of
// the same size and depth, and a GC for copies between them.
struct CardFrame {
    Display* display = nullptr;
    Drawable frame = 0;
    Pixmap layer = 0;
    GC gc = nullptr;
    int width = 0;
    int height = 0;
    unsigned long background = 0;  // the pixel the frame starts as
};

// A card as the layer holds it: where it was drawn, the box of its visible
// pixels in frame coordinates (clipped to the frame), and the bands of its
// flat middle that no card after it draws over, in frame coordinates: the
// layer holds their pixels there, so a frame fills them instead of copying.
struct LayerCard {
    CardKey key;
    int x1 = 0;
    int y1 = 0;
    Rect box;
    std::vector<FlatBand> bands;
};

// A piece kept on the server, by its pixels: every card of the look with
// the same radius, at every size, draws its shadow from the same few
// pixmaps, so a resize sends none of them again. A tile of a card's flat
// middle is kept by the pixels of one of its columns.
struct PieceKey {
    PieceFill fill = PieceFill::image;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    bool operator==(const PieceKey&) const = default;
};

struct PieceKeyHash {
    size_t operator()(const PieceKey& key) const {
        uint64_t hash = 0x14650FB0739D0383ull;
        auto mix = [&hash](uint64_t value) { hash = (hash ^ value) * 0x100000001B3ull; };
        mix(static_cast<uint64_t>(key.fill));
        mix(static_cast<uint64_t>(key.width) << 32 | static_cast<uint32_t>(key.height));
        for (uint32_t pixel : key.pixels) mix(pixel);
        return static_cast<size_t>(hash);
    }
};

// What the layer keeps on its frame's connection: the shadow's pieces its
// cards were last composed from, the tiles of the flat middles of the
// cards it holds (together all freed at once past 256), and the GC that
// puts pieces and regions composed again into the layer, whatever clip the
// frame's GC has for its copies. Pieces cut by the frame's edge and tiles
// as tall as a card's middle belong to one size of the window: once the
// layer has been composed afresh, the pieces it did not use and the tiles
// of cards it no longer holds are freed.
struct LayerPieces {
    std::unordered_map<PieceKey, Pixmap, PieceKeyHash> pixmaps;
    // While a fresh frame composes: the pieces of the composition before
    // that it has not used yet.
    std::unordered_map<PieceKey, Pixmap, PieceKeyHash> unused;
    std::unordered_map<PieceKey, Pixmap, PieceKeyHash> tiles;
    GC put_gc = nullptr;
};

// What the layer pixmap holds and the frame being drawn through it, with
// what the layer keeps to compose cards again. It lives beside the pixmap,
// on one connection, and is passed to every call for a frame.
struct CardLayer {
    CardFrame frame;
    bool fresh = false;
    bool missed = false;
    std::vector<LayerCard> cards;  // in the order they were composed
    LayerPieces pieces;            // on the server of `frame.display`
    KnownShadows shadows;
};

// Frees what the layer keeps on the server; the layer forgets its cards.
// Closing the connection frees it all the same.
void release_card_layer(Display* display, CardLayer& layer);

// Until end_card_frame, the cards drawn with draw_frame_card go into
// `frame.frame` through `layer`. A fresh frame starts the layer over: the
// caller has filled the frame with the background and draws every card of
// the frame. Any other frame copies its cards from the layer.
void begin_card_frame(CardLayer& layer, const CardFrame& frame, bool fresh);

// Ends the frame; false when a card was drawn that the layer does not
// hold, and the frame must be drawn again, fresh. A fresh frame frees the
// pieces it did not use and the tiles of cards it no longer holds.
bool end_card_frame(CardLayer& layer);

// Draws the card whose top-left corner is (x1, y1) into the layer's frame.
// `part`, when given, is what the frame's GC is clipped to: nothing is sent
// for the card that misses it. The frame's GC keeps its foreground, line
// width, font and clip; its fill style is solid again afterwards.
void draw_frame_card(CardLayer& layer, const CardKey& key, int x1, int y1,
                     const std::vector<Rect>* part = nullptr);
