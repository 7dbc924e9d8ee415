#pragma once

#include <X11/Xlib.h>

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

// What the layer pixmap holds and the frame being drawn through it. It lives
// beside the pixmap and is passed to every call for a frame.
struct CardLayer {
    CardFrame frame;
    bool fresh = false;
    bool missed = false;
    std::vector<LayerCard> cards;  // in the order they were composed
};

// Until end_card_frame, the cards drawn with draw_frame_card go into
// `frame.frame` through `layer`. A fresh frame starts the layer over: the
// caller has filled the frame with the background and draws every card of
// the frame. Any other frame copies its cards from the layer.
void begin_card_frame(CardLayer& layer, const CardFrame& frame, bool fresh);

// Ends the frame; false when a card was drawn that the layer does not
// hold, and the frame must be drawn again, fresh.
bool end_card_frame(const CardLayer& layer);

// Draws the card whose top-left corner is (x1, y1) into the layer's frame.
// `part`, when given, is what the frame's GC is clipped to: nothing is sent
// for the card that misses it. The frame's GC keeps its foreground, line
// width, font and clip; its fill style is solid again afterwards.
void draw_frame_card(CardLayer& layer, const CardKey& key, int x1, int y1,
                     const std::vector<Rect>* part = nullptr);
