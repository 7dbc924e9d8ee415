#include "kit/card_pieces.hpp"

#include <algorithm>
#include <functional>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "kit/card_shape.hpp"

namespace {

using namespace card_shape;

// The shape of one card image, and its shadow's pixels one at a time, in
// image coordinates.
struct Sampler {
    const CardKey& key;
    ImageShape shape;

    explicit Sampler(const CardKey& card) : key(card), shape(card) {}

    // The pixel of the shadow alone, which is the image's pixel wherever the
    // card covers nothing.
    uint32_t shadow_word(int i, int j) const {
        PixelShape uncovered = shape.pixel(i, shape.row_terms(j));
        uncovered.coverage = 0.0;
        return image_word(key, shape.rows[j], uncovered);
    }
};

CardPiece piece(int x, int y, int width, int height, PieceFill fill, std::vector<uint32_t> pixels,
                bool shadow) {
    return CardPiece{Rect{x, y, width, height}, fill, std::move(pixels), shadow};
}

// A rectangle of shadow pixels, row-major.
std::vector<uint32_t> shadow_pixels(const Sampler& s, int i0, int j0, int width, int height) {
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(width) * height);
    for (int j = j0; j < j0 + height; ++j)
        for (int i = i0; i < i0 + width; ++i) pixels.push_back(s.shadow_word(i, j));
    return pixels;
}

// The rows of a rectangle of pixels reversed: the same pixels on the other
// side, as the image is symmetric about its middle column.
std::vector<uint32_t> mirrored(std::vector<uint32_t> pixels, int width) {
    for (auto row = pixels.begin(); row != pixels.end(); row += width)
        std::reverse(row, row + width);
    return pixels;
}

// Where the shadow's pieces divide: columns [0, kx) and [w - kx, w) of the
// card belong to its corners, rows [y0, y1) to its sides (card coordinates).
struct ShadowCuts {
    int kx = 0;
    int y0 = 0;
    int y1 = 0;
};

// Above and below the card, a column whose horizontal term is at most every
// such row's shadow term (and 0) has the shadow's pixels of every column
// nearer the middle: the distance leaves the horizontal term out. Beside
// the card, rows whose shadow term is at most 0 have the same pixels in each
// column. The corners keep the rows the card's rounding cuts into.
ShadowCuts shadow_cuts(const ImageShape& g) {
    const CardKey& key = g.key;
    const int m = g.margin, w = key.width, h = key.height, r = key.radius;
    const bool shadow = g.alpha > 0.0;
    double lowest = 0.0;
    if (shadow) {
        for (int j = 0; j < g.height; ++j) {
            const int y = j - m;
            if (y < 0 || y >= h) lowest = std::min(lowest, g.row_terms(j).shadow);
        }
    }
    ShadowCuts cuts;
    cuts.kx = w / 2;
    for (int x = 0; x < w / 2; ++x) {
        if (g.column_q[x + m] <= lowest) {
            cuts.kx = x;
            break;
        }
    }
    cuts.y0 = cuts.y1 = -1;
    for (int y = r; y < h - r; ++y) {
        if (shadow && g.row_terms(y + m).shadow > 0.0) continue;
        if (cuts.y0 < 0) cuts.y0 = y;
        cuts.y1 = y + 1;
    }
    if (cuts.y0 < 0) cuts.y0 = cuts.y1 = h / 2;
    return cuts;
}

// Looks kept; beyond this many they are all dropped at once.
constexpr size_t max_shadow_looks = 64;

ShadowTerms shadow_terms(const ImageShape& g, const ShadowCuts& cuts) {
    const int m = g.margin;
    ShadowTerms terms;
    terms.columns.assign(g.column_q.begin(),
                         g.column_q.begin() + std::min(m + cuts.kx + 1, g.width));
    for (int j = 0; j <= m + cuts.y0 && j < g.height; ++j)
        terms.top_rows.push_back(g.row_terms(j).shadow);
    for (int j = m + cuts.y1; j < g.height; ++j) terms.bottom_rows.push_back(g.row_terms(j).shadow);
    terms.margin = m;
    terms.radius = g.radius;
    terms.alpha = g.alpha;
    terms.blur = g.blur;
    return terms;
}

ShadowPixels work_out_shadow_pixels(const Sampler& s, const ShadowCuts& cuts) {
    const ImageShape& g = s.shape;
    const int m = g.margin, h = s.key.height;
    const int corner_width = m + cuts.kx, top_height = m + cuts.y0, bottom_y = m + cuts.y1;
    ShadowPixels pixels;
    pixels.top_corner = shadow_pixels(s, 0, 0, corner_width, top_height);
    pixels.bottom_corner = shadow_pixels(s, 0, bottom_y, corner_width, g.height - bottom_y);
    if (corner_width < g.width) {
        pixels.top_edge = shadow_pixels(s, corner_width, 0, 1, m);
        pixels.bottom_edge = shadow_pixels(s, corner_width, m + h, 1, m);
    }
    if (top_height < g.height) pixels.side = shadow_pixels(s, 0, top_height, m, 1);
    return pixels;
}

const ShadowPixels& shadow_words_of(const Sampler& s, const ShadowCuts& cuts,
                                    KnownShadows& shadows) {
    auto& known = shadows.pixels;
    ShadowTerms terms = shadow_terms(s.shape, cuts);
    auto found = known.find(terms);
    if (found != known.end()) return found->second;
    if (known.size() >= max_shadow_looks) known.clear();
    return known.emplace(std::move(terms), work_out_shadow_pixels(s, cuts)).first->second;
}

void add_shadow_pieces(const Sampler& s, const ShadowCuts& cuts, KnownShadows& shadows,
                       std::vector<CardPiece>& pieces) {
    const ImageShape& g = s.shape;
    const int m = g.margin, w = s.key.width, h = s.key.height;
    const int corner_width = m + cuts.kx;
    const int top_height = m + cuts.y0, bottom_y = m + cuts.y1, bottom_height = g.height - bottom_y;
    const int right_x = g.width - corner_width;
    const ShadowPixels& pixels = shadow_words_of(s, cuts, shadows);
    for (auto [j0, height, corner] : {std::tuple{0, top_height, &pixels.top_corner},
                                      std::tuple{bottom_y, bottom_height, &pixels.bottom_corner}}) {
        if (height <= 0 || corner_width <= 0) continue;
        pieces.push_back(piece(0, j0, corner_width, height, PieceFill::image, *corner, true));
        pieces.push_back(piece(right_x, j0, corner_width, height, PieceFill::image,
                               mirrored(*corner, corner_width), true));
    }
    // Above and below the card between the corners: one column repeated.
    const int middle_width = w - 2 * cuts.kx;
    if (middle_width > 0) {
        pieces.push_back(
            piece(corner_width, 0, middle_width, m, PieceFill::columns, pixels.top_edge, true));
        pieces.push_back(piece(corner_width, m + h, middle_width, m, PieceFill::columns,
                               pixels.bottom_edge, true));
    }
    // Beside the card between the corners: one row repeated.
    const int side_height = cuts.y1 - cuts.y0;
    if (side_height > 0 && m > 0) {
        pieces.push_back(piece(0, top_height, m, side_height, PieceFill::rows, pixels.side, true));
        pieces.push_back(piece(m + w, top_height, m, side_height, PieceFill::rows,
                               mirrored(pixels.side, m), true));
    }
}

// One row of the card: its pixels from `start` up to `steady_from`, then one
// pixel up to the mirror of steady_from; or, where no such pixel exists (a
// card too narrow for it), every pixel up to the mirror of start.
struct CardRow {
    int start = 0;
    int steady_from = 0;
    bool steady = false;
    uint32_t steady_word = 0;
    std::vector<uint32_t> pixels;

    bool operator==(const CardRow&) const = default;
};

// Scans the row from `start` toward the middle until the pixels can no
// longer change: where the horizontal term is at most the row's terms and
// 0 (the distances leave it out), or where the pixel is wholly covered and
// past the border band (so is every pixel nearer the middle, as the
// distance only falls that way). Equal pixels before that join the run.
CardRow card_row(const Sampler& s, int y, int start) {
    const ImageShape& g = s.shape;
    const int m = g.margin, w = s.key.width, j = y + m;
    const ImageShape::RowTerms terms = g.row_terms(j);
    const double steady_q = std::min({terms.card, terms.shadow, 0.0});
    const int band = s.key.border_width;
    CardRow row;
    row.start = start;
    const int half = (w + 1) / 2;
    for (int x = start; x < half; ++x) {
        const PixelShape p = g.pixel(x + m, terms);
        const uint32_t pixel = image_word(s.key, g.rows[j], p);
        const bool covered_inside =
            p.coverage >= 1.0 && (band <= 0 || p.distance <= -static_cast<double>(band));
        if (g.column_q[x + m] <= steady_q || covered_inside) {
            row.steady = true;
            row.steady_word = pixel;
            row.steady_from = x;
            while (row.steady_from > start && row.pixels.back() == pixel) {
                row.pixels.pop_back();
                --row.steady_from;
            }
            return row;
        }
        row.pixels.push_back(pixel);
    }
    // No steady pixel: the rest of the row mirrors its first half, the
    // middle column of an odd width once.
    const size_t left =
        w % 2 == 1 && !row.pixels.empty() ? row.pixels.size() - 1 : row.pixels.size();
    for (size_t k = left; k-- > 0;) row.pixels.push_back(row.pixels[k]);
    return row;
}

// The first column of the row the card covers at all, looked for only
// within the corner: the corner's shadow piece ends at `limit`, so the row's
// pieces start there at the latest.
int first_covered(const ImageShape& g, int y, int limit) {
    const ImageShape::RowTerms terms = g.row_terms(y + g.margin);
    for (int x = 0; x < limit; ++x)
        if (g.pixel(x + g.margin, terms).coverage > 0.0) return x;
    return limit;
}

// Rows y0 .. y1 - 1 of the card, all alike.
void add_card_rows(const CardKey& key, int m, const CardRow& row, int y0, int y1,
                   std::vector<CardPiece>& pieces) {
    const int w = key.width, height = y1 - y0, y = m + y0;
    if (!row.steady) {
        pieces.push_back(
            piece(m + row.start, y, w - 2 * row.start, height, PieceFill::rows, row.pixels, false));
        return;
    }
    const int rim = row.steady_from - row.start;
    if (rim > 0) {
        pieces.push_back(piece(m + row.start, y, rim, height, PieceFill::rows, row.pixels, false));
        std::vector<uint32_t> right(row.pixels.rbegin(), row.pixels.rend());
        pieces.push_back(piece(m + w - row.steady_from, y, rim, height, PieceFill::rows,
                               std::move(right), false));
    }
    pieces.push_back(piece(m + row.steady_from, y, w - 2 * row.steady_from, height,
                           PieceFill::solid, {row.steady_word}, false));
}

void add_card_pieces(const Sampler& s, const ShadowCuts& cuts, std::vector<CardPiece>& pieces) {
    const int m = s.shape.margin, h = s.key.height;
    CardRow block;
    int block_start = 0;
    for (int y = 0; y < h; ++y) {
        // Beside the card its sides' pieces end at its edge; in the corners
        // their pieces hold every pixel up to kx.
        const bool side = y >= cuts.y0 && y < cuts.y1;
        const int start = side ? 0 : first_covered(s.shape, y, cuts.kx);
        CardRow row = card_row(s, y, start);
        if (y > 0 && row == block) continue;
        if (y > 0) add_card_rows(s.key, m, block, block_start, y, pieces);
        block = std::move(row);
        block_start = y;
    }
    if (h > 0) add_card_rows(s.key, m, block, block_start, h, pieces);
}

}  // namespace

std::vector<CardPiece> card_pieces(const CardKey& key, KnownShadows& shadows) {
    std::vector<CardPiece> pieces;
    if (key.width <= 0 || key.height <= 0 || key.radius < 0 ||
        key.radius > std::min(key.width, key.height) / 2) {
        // Shapes the cuts are not worked out for go as one image.
        CardPixels whole = render_card_image(key);
        pieces.push_back(piece(0, 0, whole.width, whole.height, PieceFill::image,
                               std::move(whole.pixels), false));
        return pieces;
    }
    const Sampler sampler(key);
    const ShadowCuts cuts = shadow_cuts(sampler.shape);
    add_shadow_pieces(sampler, cuts, shadows, pieces);
    add_card_pieces(sampler, cuts, pieces);
    return pieces;
}

std::vector<CardPiece> card_pieces(const CardKey& key) {
    KnownShadows shadows;
    return card_pieces(key, shadows);
}

Rect visible_box_of(const std::vector<CardPiece>& pieces) {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    auto take = [&](int x, int y, int width, int height) {
        if (!any || x < left) left = x;
        if (!any || y < top) top = y;
        if (!any || x + width > right) right = x + width;
        if (!any || y + height > bottom) bottom = y + height;
        any = true;
    };
    for (const CardPiece& piece : pieces) {
        const Rect& box = piece.box;
        if (box.width <= 0 || box.height <= 0) continue;
        const bool rows = piece.fill == PieceFill::rows, columns = piece.fill == PieceFill::columns;
        const int width = rows || piece.fill == PieceFill::image ? box.width : 1;
        const int height = columns || piece.fill == PieceFill::image ? box.height : 1;
        // A solid piece, or a row or a column repeated, reaches as far as
        // its one pixel, row or column reaches.
        for (int r = 0; r < height; ++r) {
            for (int c = 0; c < width; ++c) {
                if (piece.pixels[static_cast<size_t>(r) * width + c] >> 24 == 0) continue;
                take(box.x + c, box.y + r, width == 1 ? box.width : 1,
                     height == 1 ? box.height : 1);
            }
        }
    }
    return any ? Rect{left, top, right - left, bottom - top} : Rect{};
}

std::vector<FlatBand> flat_bands(const std::vector<CardPiece>& pieces) {
    std::vector<FlatBand> best, run;
    long best_area = 0, run_area = 0;
    for (const CardPiece& piece : pieces) {
        const Rect& box = piece.box;
        if (piece.shadow || piece.fill != PieceFill::solid || piece.pixels[0] >> 24 != 255 ||
            is_empty(box))
            continue;
        const bool follows = !run.empty() && run.back().box.x == box.x &&
                             run.back().box.width == box.width &&
                             run.back().box.y + run.back().box.height == box.y;
        if (!follows) {
            run.clear();
            run_area = 0;
        }
        const uint32_t pixel = blend_card_pixel(piece.pixels[0], 0);
        if (follows && run.back().pixel == pixel) {
            run.back().box.height += box.height;
        } else {
            run.push_back(FlatBand{box, pixel});
        }
        run_area += area_of(box);
        if (run_area > best_area) {
            best = run;
            best_area = run_area;
        }
    }
    return best;
}

std::vector<FlatBand> bands_clear_of(const std::vector<FlatBand>& bands, const Rect& covered) {
    Rect whole;
    for (const FlatBand& band : bands) whole = bounding_box(whole, band.box);
    if (!intersects(whole, covered)) return bands;
    const Rect cut = intersection(whole, covered);
    const int right = whole.x + whole.width, bottom = whole.y + whole.height;
    const Rect sides[] = {
        {whole.x, whole.y, whole.width, cut.y - whole.y},
        {whole.x, cut.y + cut.height, whole.width, bottom - (cut.y + cut.height)},
        {whole.x, whole.y, cut.x - whole.x, whole.height},
        {cut.x + cut.width, whole.y, right - (cut.x + cut.width), whole.height},
    };
    const Rect* largest = &sides[0];
    for (const Rect& side : sides)
        if (area_of(side) > area_of(*largest)) largest = &side;
    std::vector<FlatBand> kept;
    for (const FlatBand& band : bands) {
        const Rect box = intersection(band.box, *largest);
        if (!is_empty(box)) kept.push_back(FlatBand{box, band.pixel});
    }
    return kept;
}

namespace {

// Bytes of the requests that would draw a rectangle: filled in a pixel of
// its own, or put as an image.
constexpr long fill_bytes = 36;
constexpr long image_header_bytes = 24;

// A piece cut to a box of the frame, read back pixel by pixel.
struct CutPiece {
    const CardPiece& piece;
    Rect box;    // frame coordinates
    int dx = 0;  // of box within the piece
    int dy = 0;

    uint32_t pixel(int c, int r) const {
        switch (piece.fill) {
            case PieceFill::solid:
                return piece.pixels[0];
            case PieceFill::rows:
                return piece.pixels[dx + c];
            case PieceFill::columns:
                return piece.pixels[dy + r];
            case PieceFill::image:
                break;
        }
        return piece.pixels[static_cast<size_t>(dy + r) * piece.box.width + dx + c];
    }
};

bool all_transparent(const CutPiece& cut) {
    const bool one_row = cut.piece.fill == PieceFill::rows || cut.piece.fill == PieceFill::solid;
    const bool one_column =
        cut.piece.fill == PieceFill::columns || cut.piece.fill == PieceFill::solid;
    for (int r = 0; r < (one_row ? 1 : cut.box.height); ++r)
        for (int c = 0; c < (one_column ? 1 : cut.box.width); ++c)
            if (cut.pixel(c, r) >> 24 != 0) return false;
    return true;
}

std::vector<uint32_t> composed_image(const CutPiece& cut, const CardBeneath& beneath) {
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(cut.box.width) * cut.box.height);
    for (int r = 0; r < cut.box.height; ++r)
        for (int c = 0; c < cut.box.width; ++c)
            pixels.push_back(
                blend_card_pixel(cut.pixel(c, r), beneath.at(cut.box.x + c, cut.box.y + r)));
    return pixels;
}

// Whether what lies beneath holds one pixel along the line from (x, y),
// `count` pixels across (step_x 1) or down (step_y 1).
bool beneath_steady(const CardBeneath& beneath, int x, int y, int step_x, int step_y, int count) {
    if (beneath.pixels == nullptr) return true;
    const uint32_t first = beneath.at(x, y);
    for (int k = 1; k < count; ++k)
        if (beneath.at(x + k * step_x, y + k * step_y) != first) return false;
    return true;
}

bool beneath_uniform(const CardBeneath& beneath, const Rect& box) {
    for (int r = 0; r < box.height; ++r)
        if (!beneath_steady(beneath, box.x, box.y + r, 1, 0, box.width) ||
            beneath.at(box.x, box.y + r) != beneath.at(box.x, box.y))
            return false;
    return true;
}

// The composed pixels of a piece that repeats one row (or one column) over
// its box, when what lies beneath the pixels it does not cover wholly
// repeats with it; empty otherwise.
std::vector<uint32_t> composed_repeat(const CutPiece& cut, const CardBeneath& beneath) {
    const bool rows = cut.piece.fill == PieceFill::rows;
    const int length = rows ? cut.box.width : cut.box.height;
    const int repeats = rows ? cut.box.height : cut.box.width;
    std::vector<uint32_t> pixels;
    pixels.reserve(length);
    for (int k = 0; k < length; ++k) {
        const uint32_t pixel = rows ? cut.pixel(k, 0) : cut.pixel(0, k);
        const int x = cut.box.x + (rows ? k : 0), y = cut.box.y + (rows ? 0 : k);
        if (pixel >> 24 != 255 &&
            !beneath_steady(beneath, x, y, rows ? 0 : 1, rows ? 1 : 0, repeats))
            return {};
        pixels.push_back(blend_card_pixel(pixel, beneath.at(x, y)));
    }
    return pixels;
}

// Runs of one pixel along a composed row (or column) as rectangles of the box.
std::vector<std::pair<uint32_t, Rect>> runs_of(const std::vector<uint32_t>& pixels, const Rect& box,
                                               bool rows) {
    std::vector<std::pair<uint32_t, Rect>> runs;
    for (size_t k = 0; k < pixels.size();) {
        size_t end = k;
        while (end < pixels.size() && pixels[end] == pixels[k]) ++end;
        const int from = static_cast<int>(k), length = static_cast<int>(end - k);
        runs.push_back({pixels[k], rows ? Rect{box.x + from, box.y, length, box.height}
                                        : Rect{box.x, box.y + from, box.width, length}});
        k = end;
    }
    return runs;
}

void add_piece(const CutPiece& cut, const CardBeneath& beneath, CardDrawing& drawing) {
    const CardPiece& piece = cut.piece;
    std::vector<CardPatch>& patches = piece.shadow ? drawing.under : drawing.over;
    const bool flat = beneath.pixels == nullptr;
    if (piece.fill == PieceFill::solid) {
        const uint32_t pixel = piece.pixels[0];
        if (pixel >> 24 == 255 || beneath_uniform(beneath, cut.box)) {
            drawing.fills[blend_card_pixel(pixel, beneath.at(cut.box.x, cut.box.y))].push_back(
                cut.box);
            return;
        }
    } else if (piece.fill != PieceFill::image) {
        std::vector<uint32_t> pixels = composed_repeat(cut, beneath);
        if (!pixels.empty()) {
            const bool rows = piece.fill == PieceFill::rows;
            if (piece.shadow && flat) {
                patches.push_back(CardPatch{cut.box, piece.fill, std::move(pixels), true});
                return;
            }
            std::vector<std::pair<uint32_t, Rect>> runs = runs_of(pixels, cut.box, rows);
            const long area = static_cast<long>(cut.box.width) * cut.box.height;
            if (static_cast<long>(runs.size()) * fill_bytes <= image_header_bytes + 4 * area) {
                for (auto& [pixel, box] : runs) drawing.fills[pixel].push_back(box);
                return;
            }
        }
    }
    // Everything else, and what cannot repeat over what lies beneath: an image.
    patches.push_back(CardPatch{cut.box, PieceFill::image, composed_image(cut, beneath),
                                piece.shadow && flat && piece.fill == PieceFill::image});
}

}  // namespace

CardDrawing card_drawing(const std::vector<CardPiece>& pieces, int origin_x, int origin_y,
                         const Rect& clip, const CardBeneath& beneath) {
    CardDrawing drawing;
    for (const CardPiece& piece : pieces) {
        const Rect placed{origin_x + piece.box.x, origin_y + piece.box.y, piece.box.width,
                          piece.box.height};
        const Rect box = intersection(placed, clip);
        if (box.width == 0) continue;
        const CutPiece cut{piece, box, box.x - placed.x, box.y - placed.y};
        if (all_transparent(cut)) continue;
        add_piece(cut, beneath, drawing);
    }
    return drawing;
}
