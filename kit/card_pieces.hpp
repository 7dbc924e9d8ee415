#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "kit/card_image.hpp"

// A card image in pieces that X core requests draw cheaply, instead of one
// image of every pixel: a card is a flat row colour across most of each
// row, anti-aliased corners, and a shadow whose edges vary along one axis
// only. The shadow around the card does not depend on the card's colours
// or size, so its pieces are shared by every card of the look with the
// same radius.

// How a piece's pixels fill its box.
enum class PieceFill {
    image,    // a pixel for every pixel, row-major
    solid,    // one pixel for every pixel
    rows,     // one row of pixels, the same in every row of the box
    columns,  // one column of pixels, the same in every column of the box
};

// A rectangle of a card image (image coordinates) and its ARGB pixels.
struct CardPiece {
    Rect box;
    PieceFill fill = PieceFill::image;
    std::vector<uint32_t> pixels;
    // The shadow's pixels alone, the same for every card of the look with
    // this radius; a shadow piece may lie beneath the card's pieces, which
    // are drawn after it and never overlap each other.
    bool shadow = false;
};

// What the shadow's pixels are worked out from: a pixel is a function of
// its column's horizontal term, its row's shadow term and the look's
// radius, opacity and blur alone. Cards of one look share them at every
// size, so their pixels are worked out once.
struct ShadowTerms {
    std::vector<double> columns;      // the corner's and the first between them
    std::vector<double> top_rows;     // the top corner's and the first beside the card
    std::vector<double> bottom_rows;  // the bottom corner's
    int margin = 0;                   // the edges' length and the side's
    double radius = 0.0;
    double alpha = 0.0;
    double blur = 0.0;

    bool operator==(const ShadowTerms&) const = default;
};

struct ShadowTermsHash {
    size_t operator()(const ShadowTerms& terms) const {
        const std::hash<double> hash;
        size_t h = hash(terms.radius) ^ hash(terms.alpha) * 31 ^ hash(terms.blur) * 131 ^
                   static_cast<size_t>(terms.margin);
        for (const std::vector<double>* list :
             {&terms.columns, &terms.top_rows, &terms.bottom_rows})
            for (double q : *list) h = h * 1000003 ^ hash(q);
        return h;
    }
};

// The shadow's pixels of one card's corners and edges, left side only.
struct ShadowPixels {
    std::vector<uint32_t> top_corner;
    std::vector<uint32_t> bottom_corner;
    std::vector<uint32_t> top_edge;  // a column above the card
    std::vector<uint32_t> bottom_edge;
    std::vector<uint32_t> side;  // a row beside it
};

// The shadow's pixels of the looks met so far, by their terms, kept by
// whoever cuts many cards (the card layer) so that a look's are worked out
// once; past 64 looks they are all dropped at once.
struct KnownShadows {
    std::unordered_map<ShadowTerms, ShadowPixels, ShadowTermsHash> pixels;
};

// render_card_image(key) in pieces: drawn in order, each over the ones
// before, they leave every pixel of the image whose alpha is above 0 (and a
// few of 0); a pixel no piece holds is 0.
// The shadow's pixels come from `shadows`, worked out and kept there when
// it has none of the look's; without it they are worked out for this card.
std::vector<CardPiece> card_pieces(const CardKey& key, KnownShadows& shadows);
std::vector<CardPiece> card_pieces(const CardKey& key);

// The smallest box of the image holding every pixel of the pieces whose
// alpha is above 0: that of every visible pixel of render_card_image of their
// key, without a pixel worked out again.
Rect visible_box_of(const std::vector<CardPiece>& pieces);

// Rows of the card that show one opaque pixel across the same columns:
// whatever lies beneath, the card leaves that pixel there, so a fill of it
// restores the band.
struct FlatBand {
    Rect box;
    uint32_t pixel = 0;  // 0x00RRGGBB
};

// The card's flat middle in bands, top to bottom, rows of one pixel joined:
// the tallest run of the card's opaque solid pieces (not its shadow's) that
// span the same columns, one below the other. Empty when it has none.
std::vector<FlatBand> flat_bands(const std::vector<CardPiece>& pieces);

// The bands cut to the largest part of their box that lies clear of
// `covered` (above, below or beside it), which another card draws over.
std::vector<FlatBand> bands_clear_of(const std::vector<FlatBand>& bands, const Rect& covered);

// What lies beneath a card in the frame: one pixel everywhere, or the
// 0x00RRGGBB pixels of a region (frame coordinates, row-major).
struct CardBeneath {
    uint32_t flat = 0;
    const uint32_t* pixels = nullptr;  // null: `flat` everywhere
    Rect region;

    uint32_t at(int x, int y) const {
        if (pixels == nullptr) return flat;
        return pixels[static_cast<size_t>(y - region.y) * region.width + (x - region.x)];
    }
};

// A piece composed over what lies beneath it, in frame coordinates: an
// image, or a tile of one row (fill rows) or one column (fill columns)
// repeated over the box. Shared patches are the shadow's, worth keeping.
struct CardPatch {
    Rect box;
    PieceFill fill = PieceFill::image;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB
    bool shared = false;
};

// A card's pieces as drawing: the patches beneath, then rectangles filled
// with one pixel each and the patches over them, which do not overlap.
struct CardDrawing {
    std::vector<CardPatch> under;
    std::map<uint32_t, std::vector<Rect>> fills;
    std::vector<CardPatch> over;
};

// The pieces of a card whose image's top-left pixel lies at (origin_x,
// origin_y) of the frame, cut to `clip` (frame coordinates) and composed
// over `beneath` as blend_card_pixel composes them. A piece that repeats over
// pixels it does not cover wholly while what lies beneath them does not
// repeat with it becomes an image; pixels of 0 are left out, as they leave
// what lies beneath.
CardDrawing card_drawing(const std::vector<CardPiece>& pieces, int origin_x, int origin_y,
                         const Rect& clip, const CardBeneath& beneath);
