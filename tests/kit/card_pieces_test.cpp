// Cards in pieces against the whole image they stand in for: the pieces
// leave every pixel of the image, and drawn over what lies beneath they give
// every pixel that blending the image there gives.

#include "kit/card_pieces.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/card_image.hpp"
#include "kit/cards.hpp"
#include "kit/look.hpp"
#include "kit/panels.hpp"
#include "options/themes.hpp"
#include "tests/support/card_boxes.hpp"
#include "tests/support/reference_card.hpp"

namespace {

struct NamedKey {
    std::string name;
    CardKey key;
};

Rgb rgb(const ThemeColor& c) {
    return Rgb{c.red, c.green, c.blue};
}

// The dashboard's cards in every theme's look at several scales: the
// badge's, the grid's and the graph's panels and the badge's level strip.
std::vector<NamedKey> dashboard_keys() {
    std::vector<NamedKey> keys;
    for (const Theme& theme : theme_table) {
        for (double scale : {1.0, 1.5, 2.0, 3.0}) {
            apply_theme_look(&theme);
            scale_look(scale);
            const std::string look = std::string(theme.name) + " at " + std::to_string(scale);
            for (auto [width, height] : {std::pair{320, 84}, {640, 300}, {992, 320}}) {
                const int w = static_cast<int>(std::lround(width * scale));
                const int h = static_cast<int>(std::lround(height * scale));
                const PanelCard c = panel_card(Style{}, rgb(theme.panel), false, w, h);
                keys.push_back({look + ", " + std::to_string(w) + " x " + std::to_string(h),
                                card_key(0, 0, w, h, c.radius, c.top, c.bottom, c.border, 1.0)});
            }
            const Rgb level = rgb(theme.green);
            const Rgb top{level.red + 20, level.green + 20, level.blue + 20};
            const int w = static_cast<int>(std::lround(6 * scale));
            const int h = static_cast<int>(std::lround(56 * scale));
            keys.push_back({look + ", level strip",
                            card_key(0, 0, w, h, 28, top, level, level, 0.0, rgb(theme.panel))});
        }
    }
    current_look() = Look{};
    return keys;
}

// Shapes beyond the dashboard's: square and fully rounded corners, tiny and
// odd sizes, a radius below the band, shadows up, wide, faint, beyond one
// and none.
std::vector<NamedKey> odd_keys() {
    struct Change {
        const char* name;
        void (*apply)(CardKey&);
    };
    const Change changes[] = {
        {"reference", [](CardKey&) {}},
        {"square corners", [](CardKey& k) { k.radius = 0; }},
        {"round ends", [](CardKey& k) { k.radius = 25; }},
        {"3 x 3", [](CardKey& k) { k.width = k.height = 3, k.radius = 1; }},
        {"odd width", [](CardKey& k) { k.width = 101, k.height = 7, k.radius = 3; }},
        {"narrow and tall", [](CardKey& k) { k.width = 5, k.height = 90, k.radius = 2; }},
        {"radius below the band", [](CardKey& k) { k.radius = 1, k.border_width = 3; }},
        {"no band", [](CardKey& k) { k.border_width = 0; }},
        {"shadow up", [](CardKey& k) { k.shadow_offset_y = -9; }},
        {"offset beyond the radius", [](CardKey& k) { k.shadow_offset_y = 20, k.radius = 2; }},
        {"no blur", [](CardKey& k) { k.shadow_blur = 0; }},
        {"negative blur", [](CardKey& k) { k.shadow_blur = -4; }},
        {"wide blur", [](CardKey& k) { k.shadow_blur = 40; }},
        {"faint", [](CardKey& k) { k.shadow_alpha = 0.02; }},
        {"beyond one", [](CardKey& k) { k.shadow_alpha = 1.7; }},
        {"no shadow", [](CardKey& k) { k.shadow_alpha = 0.0; }},
        {"channels out of range",
         [](CardKey& k) {
             k.top = {300, -20, 128};
         }},
    };
    std::vector<NamedKey> keys;
    for (const Change& change : changes) {
        CardKey key = reference_card_key();
        change.apply(key);
        keys.push_back({change.name, key});
    }
    return keys;
}

std::string describe(uint32_t pixel) {
    char text[32];
    std::snprintf(text, sizeof text, "%08x", pixel);
    return text;
}

// The first pixel that differs, or "".
std::string first_difference(const std::vector<uint32_t>& got, const std::vector<uint32_t>& want,
                             int width) {
    if (got.size() != want.size()) return "sizes differ";
    for (size_t k = 0; k < got.size(); ++k) {
        if (got[k] != want[k]) {
            return "at (" + std::to_string(k % width) + ", " + std::to_string(k / width) +
                   "): " + describe(got[k]) + " instead of " + describe(want[k]);
        }
    }
    return "";
}

// The pieces laid one over the other in a zeroed image.
std::vector<uint32_t> laid(const std::vector<CardPiece>& pieces, int width, int height) {
    std::vector<uint32_t> image(static_cast<size_t>(width) * height, 0);
    for (const CardPiece& piece : pieces) {
        for (int r = 0; r < piece.box.height; ++r) {
            for (int c = 0; c < piece.box.width; ++c) {
                uint32_t pixel = piece.fill == PieceFill::solid  ? piece.pixels.at(0)
                                 : piece.fill == PieceFill::rows ? piece.pixels.at(c)
                                 : piece.fill == PieceFill::columns
                                     ? piece.pixels.at(r)
                                     : piece.pixels.at(r * piece.box.width + c);
                image.at(static_cast<size_t>(piece.box.y + r) * width + piece.box.x + c) = pixel;
            }
        }
    }
    return image;
}

// A frame as the X requests leave it: the patches beneath, the fills, the
// patches over them.
void draw_in_memory(const CardDrawing& drawing, std::vector<uint32_t>& frame, int width) {
    auto put = [&](const CardPatch& patch) {
        for (int r = 0; r < patch.box.height; ++r) {
            for (int c = 0; c < patch.box.width; ++c) {
                uint32_t pixel = patch.fill == PieceFill::rows ? patch.pixels.at(c)
                                 : patch.fill == PieceFill::columns
                                     ? patch.pixels.at(r)
                                     : patch.pixels.at(r * patch.box.width + c);
                frame.at(static_cast<size_t>(patch.box.y + r) * width + patch.box.x + c) = pixel;
            }
        }
    };
    for (const CardPatch& patch : drawing.under) put(patch);
    for (const auto& [pixel, boxes] : drawing.fills) {
        for (const Rect& box : boxes) {
            for (int r = 0; r < box.height; ++r)
                for (int c = 0; c < box.width; ++c)
                    frame.at(static_cast<size_t>(box.y + r) * width + box.x + c) = pixel;
        }
    }
    for (const CardPatch& patch : drawing.over) put(patch);
}

// Blending the whole image over the frame inside the clip, as the card was
// drawn before it came in pieces.
std::vector<uint32_t> blended(const CardPixels& image, int origin_x, int origin_y, const Rect& clip,
                              std::vector<uint32_t> frame, int width) {
    for (int y = clip.y; y < clip.y + clip.height; ++y) {
        for (int x = clip.x; x < clip.x + clip.width; ++x) {
            uint32_t& pixel = frame[static_cast<size_t>(y) * width + x];
            pixel = blend_card_pixel(
                image.pixels[static_cast<size_t>(y - origin_y) * image.width + (x - origin_x)],
                pixel);
        }
    }
    return frame;
}

TEST(CardPieces, LeaveEveryWordOfTheImageWithinItsVisibleBox) {
    std::vector<NamedKey> keys = dashboard_keys();
    for (const NamedKey& k : odd_keys()) keys.push_back(k);
    for (const NamedKey& k : keys) {
        SCOPED_TRACE(k.name);
        const CardPixels image = render_card_image(k.key);
        const std::vector<CardPiece> pieces = card_pieces(k.key);
        EXPECT_EQ(
            first_difference(laid(pieces, image.width, image.height), image.pixels, image.width),
            "");
        EXPECT_EQ(visible_box_of(pieces), visible_box(image));
    }
}

// Over a flat frame, placed with its visible box inside it and cut by each
// of its edges: every pixel as the blend gives it, nothing outside the clip.
TEST(CardDrawing, OverAFlatFrameGivesTheBlendedPixels) {
    std::vector<NamedKey> keys = dashboard_keys();
    for (const NamedKey& k : odd_keys()) keys.push_back(k);
    const uint32_t background = 0x0d1117;
    for (const NamedKey& k : keys) {
        SCOPED_TRACE(k.name);
        const CardPixels image = render_card_image(k.key);
        const Rect visible = visible_box(image);
        const std::vector<CardPiece> pieces = card_pieces(k.key);
        const int width = image.width + 8, height = image.height + 8;
        // Whole, then cut on the left and top, then on the right and bottom.
        const int placements[][2] = {{4, 4},
                                     {-image.width / 3, -image.height / 3},
                                     {width - image.width * 2 / 3, height - image.height * 2 / 3}};
        for (const auto& [origin_x, origin_y] : placements) {
            SCOPED_TRACE(testing::Message() << "image at " << origin_x << ", " << origin_y);
            const int left = std::max(0, origin_x + visible.x);
            const int top = std::max(0, origin_y + visible.y);
            const int right = std::min(width, origin_x + visible.x + visible.width);
            const int bottom = std::min(height, origin_y + visible.y + visible.height);
            const Rect clip{left, top, std::max(0, right - left), std::max(0, bottom - top)};
            std::vector<uint32_t> frame(static_cast<size_t>(width) * height, background);
            const std::vector<uint32_t> want =
                blended(image, origin_x, origin_y, clip, frame, width);
            draw_in_memory(card_drawing(pieces, origin_x, origin_y, clip,
                                        CardBeneath{background, nullptr, {}}),
                           frame, width);
            EXPECT_EQ(first_difference(frame, want, width), "");
        }
    }
}

// Over what varies beneath it (a card's gradient, or noise), a piece that
// would repeat over changing pixels becomes an image: the pixels are still
// the blend's.
TEST(CardDrawing, OverOtherCardsGivesTheBlendedPixels) {
    std::vector<NamedKey> keys = odd_keys();
    keys.push_back(dashboard_keys().back());
    for (const NamedKey& k : keys) {
        SCOPED_TRACE(k.name);
        const CardPixels image = render_card_image(k.key);
        const Rect clip{0, 0, image.width, image.height};
        const std::vector<CardPiece> pieces = card_pieces(k.key);
        std::vector<uint32_t> gradient(image.pixels.size()), noise(image.pixels.size());
        uint32_t seed = 12345;
        for (size_t i = 0; i < gradient.size(); ++i) {
            const uint32_t row = static_cast<uint32_t>(i / image.width);
            gradient[i] = (40 + row / 3) << 16 | (44 + row / 4) << 8 | (50 + row / 5);
            seed = seed * 1103515245 + 12345;
            noise[i] = seed >> 8 & 0xFFFFFF;
        }
        for (const std::vector<uint32_t>* beneath : {&gradient, &noise}) {
            std::vector<uint32_t> frame = *beneath;
            const std::vector<uint32_t> want = blended(image, 0, 0, clip, frame, image.width);
            draw_in_memory(card_drawing(pieces, 0, 0, clip, CardBeneath{0, beneath->data(), clip}),
                           frame, image.width);
            EXPECT_EQ(first_difference(frame, want, image.width), "")
                << (beneath == &noise ? "over noise" : "over a gradient");
        }
    }
}

}  // namespace

// The shadow's pieces hold no colour of the card and no length of it: cards
// of one look and radius, of other sizes and colours, have the same ones,
// which is what lets the server keep them for every size.
TEST(CardPieces, TheShadowsPiecesAreTheSameForEverySizeAndColour) {
    CardKey small = reference_card_key();
    small.radius = 18;
    small.width = 320;
    small.height = 84;
    CardKey large = small;
    large.width = 992;
    large.height = 320;
    large.top = {246, 248, 250};
    large.bottom = {200, 210, 220};
    large.border = {1, 2, 3};
    auto shadow_pixels = [](const CardKey& key) {
        std::vector<std::vector<uint32_t>> pixels;
        for (const CardPiece& piece : card_pieces(key))
            if (piece.shadow) pixels.push_back(piece.pixels);
        return pixels;
    };
    const std::vector<std::vector<uint32_t>> pieces = shadow_pixels(small);
    EXPECT_EQ(pieces.size(), 8u);
    EXPECT_EQ(shadow_pixels(large), pieces);
    // A card of another radius has other corners.
    large.radius = 8;
    EXPECT_NE(shadow_pixels(large), pieces);
}

// A card's flat bands hold the image's opaque pixels, one band below the
// other across the same columns, and in the dashboard's panels they take
// the card's middle: all of it but its rounding and border band.
TEST(FlatBands, AreOpaqueRowsOfOneWordAcrossTheCardsMiddle) {
    std::vector<NamedKey> keys = dashboard_keys();
    for (const NamedKey& k : odd_keys()) keys.push_back(k);
    for (const NamedKey& k : keys) {
        SCOPED_TRACE(k.name);
        const CardPixels image = render_card_image(k.key);
        const std::vector<FlatBand> bands = flat_bands(card_pieces(k.key));
        for (size_t b = 0; b < bands.size(); ++b) {
            const Rect& box = bands[b].box;
            if (b > 0) {
                const Rect& above = bands[b - 1].box;
                EXPECT_EQ(box.y, above.y + above.height) << "band " << b;
                EXPECT_EQ(box.x, above.x) << "band " << b;
                EXPECT_EQ(box.width, above.width) << "band " << b;
                EXPECT_NE(bands[b].pixel, bands[b - 1].pixel) << "band " << b;
            }
            const uint32_t pixel = 0xFF000000u | bands[b].pixel;
            for (int y = box.y; y < box.y + box.height; ++y) {
                const uint32_t* row = image.pixels.data() + static_cast<size_t>(y) * image.width;
                const uint32_t* other =
                    std::find_if(row + box.x, row + box.x + box.width,
                                 [expected = pixel](uint32_t value) { return value != expected; });
                ASSERT_EQ(other, row + box.x + box.width)
                    << "band " << b << " at " << other - row << ", " << y << ": "
                    << describe(*other) << " for " << describe(pixel);
            }
        }
        const bool panel = k.name.find(" x ") != std::string::npos;
        if (!panel) continue;
        Rect whole;
        for (const FlatBand& band : bands) whole = bounding_box(whole, band.box);
        const int margin = card_margin(k.key), inset = k.key.radius;
        EXPECT_LE(whole.x, margin + inset);
        EXPECT_LE(whole.y, margin + inset);
        EXPECT_GE(whole.x + whole.width, margin + k.key.width - inset);
        EXPECT_GE(whole.y + whole.height, margin + k.key.height - inset);
    }
}

// Bands that another card lies over keep the largest part of their box
// clear of it, cut at its edge; bands it misses stay whole.
TEST(FlatBands, KeepTheLargestPartClearOfACardOverThem) {
    const std::vector<FlatBand> bands = {{{10, 10, 100, 20}, 0x111111},
                                         {{10, 30, 100, 30}, 0x222222}};
    struct Case {
        const char* what;
        Rect covered;
        std::vector<FlatBand> kept;
    };
    const Case cases[] = {
        {"missing them", {200, 10, 20, 20}, bands},
        {"over the left edge",
         {0, 20, 16, 70},
         {{{16, 10, 94, 20}, 0x111111}, {{16, 30, 94, 30}, 0x222222}}},
        {"over the top",
         {0, 0, 200, 15},
         {{{10, 15, 100, 15}, 0x111111}, {{10, 30, 100, 30}, 0x222222}}},
        {"down the middle",
         {50, 0, 4, 100},
         {{{54, 10, 56, 20}, 0x111111}, {{54, 30, 56, 30}, 0x222222}}},
        {"in the lower band",
         {20, 40, 10, 10},
         {{{30, 10, 80, 20}, 0x111111}, {{30, 30, 80, 30}, 0x222222}}},
        {"over all of them", {0, 0, 200, 200}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<FlatBand> kept = bands_clear_of(bands, c.covered);
        ASSERT_EQ(kept.size(), c.kept.size());
        for (size_t k = 0; k < kept.size(); ++k) {
            EXPECT_EQ(kept[k].box, c.kept[k].box) << "band " << k;
            EXPECT_EQ(kept[k].pixel, c.kept[k].pixel) << "band " << k;
        }
    }
}
