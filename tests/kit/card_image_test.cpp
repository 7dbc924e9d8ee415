/*
 * Compares rendered cards with pixels worked out by hand, and with second renderings that must
 * come out the same. All but the test of far-out channels start from reference_card_key(), change
 * a few fields, render, and read single pixels through at(), which turns card coordinates into
 * image ones. Two kinds of picture are checked: the image, whose top byte is its alpha, and the
 * opaque variant, already laid over the backdrop, whose top byte is 0. One table of variants
 * drives both the interior shortcut test and the band test, so a new edge case added there reaches
 * both.
 */
#include "kit/card_image.hpp"
#include "tests/support/reference_card.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

uint32_t argb(int a, int r, int g, int b) {
    // Each value is cast before its shift, since 255 << 24 does not fit an int. Arguments must be
    // 0..255, or they spill into the channel above.
    return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 |
           static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

// The pixel at card coordinates (x, y), which may lie in the margin.
uint32_t at(const CardPixels& image, const CardKey& key, int x, int y) {
    // Card pixel (0, 0) of the reference card is image pixel (24, 24), index 24 * 148 + 24 = 3576.
    // The vector's at() stops only an index outside the whole image; an x beyond the margin reads
    // a neighbouring row instead.
    int m = card_margin(key);
    return image.pixels.at(static_cast<size_t>(y + m) * image.width + (x + m));
}

std::string describe(uint32_t pixel) {
    // The longest text, "(255, 255, 255, 255)", takes 20 characters and the closing NUL. Comparing
    // texts makes a failure show the four channels instead of one large number.
    char text[32];
    std::snprintf(text, sizeof text, "(%u, %u, %u, %u)", pixel >> 24, pixel >> 16 & 255,
                  pixel >> 8 & 255, pixel & 255);
    return text;
}

TEST(CardImage, SizeAndMarginOfTheReferenceCard) {
    CardKey key = reference_card_key();
    CardPixels image = render_card_image(key);
    CardPixels opaque = render_card_opaque(key);
    EXPECT_EQ(card_margin(key), 24);
    // The margin lies on both sides: 100 + 2 * 24 = 148 across and 50 + 2 * 24 = 98 down.
    EXPECT_EQ(image.width, 148);
    EXPECT_EQ(image.height, 98);
    EXPECT_EQ(image.pixels.size(), 148u * 98u);
    EXPECT_EQ(opaque.width, 148);
    EXPECT_EQ(opaque.height, 98);
    EXPECT_EQ(opaque.pixels.size(), 148u * 98u);
}

TEST(CardImage, ReferencePixelsInBothVariants) {
    struct Case {
        int x, y;
        uint32_t image;
        uint32_t opaque;
        const char* meaning;
    };
    // Each opaque value follows from the image value and the backdrop (13, 17, 23). Just below the
    // card the shadow's alpha is 107, so 1 - 107 / 255 = 0.58 of the backdrop is left: 7.5, 9.9
    // and 13.3, rounded to 8, 10 and 13.
    const Case cases[] = {
        {50, 25, argb(255, 21, 25, 30), argb(0, 21, 25, 30), "interior, mid-gradient"},
        {50, 0, argb(255, 85, 91, 99), argb(0, 85, 91, 99), "top edge, half toward border"},
        {50, 49, argb(255, 76, 82, 90), argb(0, 76, 82, 90), "bottom edge"},
        {2, 2, argb(187, 113, 120, 129), argb(0, 86, 93, 101), "partly covered corner"},
        {0, 0, 0, argb(0, 13, 17, 23), "outside the rounded corner"},
        {50, -1, argb(3, 0, 0, 0), argb(0, 13, 17, 23), "faint shadow above"},
        {50, 50, argb(107, 0, 0, 0), argb(0, 8, 10, 13), "shadow just below"},
        {50, 55, argb(63, 0, 0, 0), argb(0, 10, 13, 17), "shadow fading"},
        // ds = 4.5, s = 0.21875, smoothstep 0.1226, shadow 0.0552 of 255 -> 14.
        {50, 60, argb(14, 0, 0, 0), argb(0, 12, 16, 22), "shadow almost gone"},
        {50, 73, 0, argb(0, 13, 17, 23), "last row, beyond the shadow"},
    };
    CardKey key = reference_card_key();
    CardPixels image = render_card_image(key);
    CardPixels opaque = render_card_opaque(key);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.meaning << " at (" << c.x << ", " << c.y << ")");
        EXPECT_EQ(describe(at(image, key, c.x, c.y)), describe(c.image));
        EXPECT_EQ(describe(at(opaque, key, c.x, c.y)), describe(c.opaque));
    }
}

TEST(CardImage, NoShadowLeavesOnlyTheRimOutsideTheCard) {
    CardKey key = reference_card_key();
    key.shadow_alpha = 0.0;
    CardPixels image = render_card_image(key);
    // Without a shadow only a rim of 2 pixels is left. The loops below run over exactly that rim
    // and the card, so a wrong size has to stop the test here.
    ASSERT_EQ(card_margin(key), 2);
    ASSERT_EQ(image.width, 104);
    ASSERT_EQ(image.height, 54);
    for (int y = -2; y < key.height + 2; ++y) {
        for (int x = -2; x < key.width + 2; ++x) {
            uint32_t pixel = at(image, key, x, y);
            bool outside = x < 0 || y < 0 || x >= key.width || y >= key.height;
            // Pixel centres beyond the straight edges are half a pixel out or more.
            if (outside) {
                // ASSERT ends the test at the first wrong pixel, where EXPECT would report
                // thousands of them.
                ASSERT_EQ(pixel, 0u) << "(" << x << ", " << y << ")";
            }
        }
    }
    // The corner is rounded off, the straight edges fully covered.
    EXPECT_EQ(at(image, key, 0, 0), 0u);
    EXPECT_EQ(at(image, key, 50, 0) >> 24, 255u);
    EXPECT_EQ(at(image, key, 0, 25) >> 24, 255u);
    // With no shadow the opaque variant shows the bare backdrop outside.
    CardPixels opaque = render_card_opaque(key);
    // These are the rows directly above and below the card, where the reference card's shadow does
    // show.
    EXPECT_EQ(at(opaque, key, 50, -1), argb(0, 13, 17, 23));
    EXPECT_EQ(at(opaque, key, 50, 50), argb(0, 13, 17, 23));
}

TEST(CardImage, SquareCornersAreFullyCovered) {
    CardKey key = reference_card_key();
    key.radius = 0;
    CardPixels image = render_card_image(key);
    for (int y = 0; y < key.height; ++y) {
        for (int x = 0; x < key.width; ++x) {
            ASSERT_EQ(at(image, key, x, y) >> 24, 255u) << "(" << x << ", " << y << ")";
        }
    }
    // The corner pixel sits on the band: half way toward the border colour,
    // like the middle of the top edge.
    EXPECT_EQ(at(image, key, 0, 0), at(image, key, 50, 0));
    // Compared within the same row, because the gradient changes the colour from row to row.
    EXPECT_EQ(at(image, key, key.width - 1, key.height - 1), at(image, key, 50, key.height - 1));
}

TEST(CardImage, NegativeOffsetMovesTheShadowUp) {
    CardKey down = reference_card_key();
    CardKey up = reference_card_key();
    up.shadow_offset_y = -6;
    // The margin depends on the size of the offset and not on its sign, so both images have the
    // same layout and their rows can be paired.
    EXPECT_EQ(card_margin(up), card_margin(down));
    CardPixels below = render_card_image(down);
    CardPixels above = render_card_image(up);
    // The shadow mirrors about the card's middle row.
    for (int d = 1; d <= 20; ++d) {
        SCOPED_TRACE(d);
        // With a height of 50, d = 1 pairs row -1 of one card with row 50 of the other. Twenty
        // rows each way stay inside the margin of 24.
        EXPECT_EQ(at(above, up, 50, -d), at(below, down, 50, down.height - 1 + d));
        EXPECT_EQ(at(above, up, 50, up.height - 1 + d), at(below, down, 50, -d));
    }
    // The same two alphas as in the reference pixels, 107 and 3, with above and below exchanged.
    // They pin the strength, which the mirror test alone would not.
    EXPECT_EQ(at(above, up, 50, -1), argb(107, 0, 0, 0));
    EXPECT_EQ(at(above, up, 50, 50), argb(3, 0, 0, 0));
}

// Keys that reach the edge cases of the shape: odd sizes, square and huge
// corners, no or wide band, no shadow, a shadow upwards without blur, thin
// strips, limits of int, light colours and a large panel.
struct Variant {
    const char* name;
    // A plain function pointer is enough because none of the lambdas captures anything.
    void (*change)(CardKey&);
};

// Each change is applied to a fresh reference key, so the entries do not build on one another. The
// radii 11 and 25 are half the shorter side of their cards, 23 and 50, the first rounded down.
const Variant variants[] = {
    {"reference", [](CardKey&) {}},
    {"odd size", [](CardKey& k) { k.width = 37, k.height = 23, k.radius = 11; }},
    {"square corners", [](CardKey& k) { k.radius = 0; }},
    {"largest radius", [](CardKey& k) { k.radius = 25; }},
    {"no band", [](CardKey& k) { k.border_width = 0; }},
    {"wide band", [](CardKey& k) { k.border_width = 4; }},
    {"no shadow", [](CardKey& k) { k.shadow_alpha = 0.0; }},
    {"shadow up, no blur", [](CardKey& k) { k.shadow_offset_y = -9, k.shadow_blur = 0; }},
    {"thin strip", [](CardKey& k) { k.width = 120, k.height = 3, k.radius = 1; }},
    {"radius at the int limit", [](CardKey& k) { k.radius = INT_MAX; }},
    {"band at the int limit", [](CardKey& k) { k.border_width = INT_MAX; }},
    {"light colours",
     [](CardKey& k) {
         k.top = {247, 248, 250}, k.bottom = {234, 236, 238}, k.border = {200, 205, 210};
         k.backdrop = {255, 255, 255}, k.shadow_alpha = 0.18;
     }},
    {"large panel",
     [](CardKey& k) {
         k.width = 320, k.height = 84, k.radius = 18, k.top = {240, 10, 99};
     }},
};

TEST(CardImage, InteriorShortcutChangesNoPixel) {
    for (const Variant& variant : variants) {
        SCOPED_TRACE(variant.name);
        CardKey key = reference_card_key();
        variant.change(key);
        CardPixels image = render_card_image(key);
        CardPixels image_computed = render_card_image(key, CardInterior::computed);
        EXPECT_EQ(image.width, image_computed.width);
        EXPECT_EQ(image.height, image_computed.height);
        // EXPECT_TRUE on the comparison keeps a failure short; EXPECT_EQ would try to print the
        // vectors, 14504 pixels each for the reference card.
        EXPECT_TRUE(image.pixels == image_computed.pixels);
        CardPixels opaque = render_card_opaque(key);
        CardPixels opaque_computed = render_card_opaque(key, CardInterior::computed);
        EXPECT_TRUE(opaque.pixels == opaque_computed.pixels);
    }
}

// A card composed a band at a time gets the same pixels.
TEST(CardImage, BandsAgreeWithTheWholeImage) {
    for (const Variant& variant : variants) {
        SCOPED_TRACE(variant.name);
        CardKey key = reference_card_key();
        variant.change(key);
        const CardPixels image = render_card_image(key);
        ASSERT_EQ(card_image_height(key), image.height);
        std::vector<uint32_t> banded;
        // The reference image of 98 rows gives 14 full bands. Without a shadow there are 54 rows,
        // so the eighth band starts at 49 and has only 5, which covers the cut at the lower edge.
        for (int top = 0; top < image.height; top += 7) {
            CardPixels band = render_card_rows(key, top, 7);
            EXPECT_EQ(band.width, image.width);
            EXPECT_EQ(band.height, std::min(7, image.height - top));
            banded.insert(banded.end(), band.pixels.begin(), band.pixels.end());
        }
        // Holds only if a row's pixels do not depend on where its band starts: gradient and shadow
        // must be reckoned from the whole card.
        EXPECT_TRUE(banded == image.pixels);
        // A band that starts just past the last row is empty and no error.
        EXPECT_EQ(render_card_rows(key, image.height, 5).height, 0);
    }
}

TEST(CardImage, GradientRunsFromTopToBottomRow) {
    CardKey key = reference_card_key();
    // Shadow, band and rounding are switched off so that a pixel inside the card shows the
    // gradient alone.
    key.shadow_alpha = 0.0;
    key.border_width = 0;
    key.radius = 0;
    key.top = {0, 100, 255};
    key.bottom = {100, 0, 255};
    CardPixels opaque = render_card_opaque(key);
    EXPECT_EQ(at(opaque, key, 50, 0), argb(0, 0, 100, 255));
    // The last row reaches the bottom colour exactly because 50 rows make 49 steps; dividing by 50
    // would stop short of it.
    EXPECT_EQ(at(opaque, key, 50, 49), argb(0, 100, 0, 255));
    // Row 1 of 50: 100 / 49 = 2.04 rounds to 2.
    EXPECT_EQ(at(opaque, key, 50, 1), argb(0, 2, 98, 255));
    // Row 49 / 2 is not a row; row 24 is 48.98 -> 49 and 51.02 -> 51.
    EXPECT_EQ(at(opaque, key, 50, 24), argb(0, 49, 51, 255));
}

TEST(CardImage, NegativeBlurIsDrawnLikeNoBlur) {
    CardKey none = reference_card_key();
    none.shadow_blur = 0;
    for (int blur : {-1, -5, -30}) {
        SCOPED_TRACE(blur);
        CardKey key = none;
        key.shadow_blur = blur;
        // The same margin as without blur: a negative blur must not eat into the room that the
        // shadow's offset needs.
        EXPECT_EQ(card_margin(key), 8);
        CardPixels image = render_card_image(key);
        CardPixels reference = render_card_image(none);
        EXPECT_EQ(image.width, reference.width);
        EXPECT_EQ(image.height, reference.height);
        EXPECT_TRUE(image.pixels == reference.pixels);
        EXPECT_TRUE(render_card_opaque(key).pixels == render_card_opaque(none).pixels);
    }
}

// The kit does not clamp channels, so the mixing must hold for any int: the
// pixels keep the low byte of the mixed value.
TEST(CardImage, ChannelsFarOutsideTheByteRangeAreMixedAsNumbers) {
    // Starts from a default CardKey, so the fields not set here, such as the radius, keep that
    // type's own defaults. Three rows put row 1 exactly half way down the gradient.
    CardKey key;
    key.width = 5;
    key.height = 3;
    key.border_width = 1;
    key.top = {INT_MAX, 1, 100};
    key.bottom = {INT_MIN, 1, 100};
    key.border = {INT_MAX, INT_MIN, 100};
    key.backdrop = {0, 0, INT_MIN};
    CardPixels image = render_card_image(key);
    // The -1 has the low byte 255 and -2^30 the low byte 0, which is what the pixels show. Mixing
    // in int would overflow here, since INT_MAX and INT_MIN lie further apart than an int can
    // hold.
    CardPixels opaque = render_card_opaque(key);
    // Middle row: red half way from INT_MAX to INT_MIN is -0.5, rounded to -1.
    EXPECT_EQ(describe(at(image, key, 2, 1)), describe(argb(255, 255, 1, 100)));
    // Top edge, half way to the border: green 1 - 1073741824.5 rounds to -2^30.
    EXPECT_EQ(describe(at(image, key, 2, 0)), describe(argb(255, 255, 0, 100)));
    EXPECT_EQ(describe(at(opaque, key, 2, 0)), describe(argb(0, 255, 0, 100)));
    // The backdrop's blue is INT_MIN, whose low byte is 0 like its red and green, so the whole
    // pixel is 0.
    EXPECT_EQ(describe(at(opaque, key, -1, 1)), describe(0));
}

TEST(CardImage, ShadowAlphaAboveOneIsDrawnAsOne) {
    CardKey opaque_shadow = reference_card_key();
    opaque_shadow.shadow_alpha = 1.0;
    // Infinity needs the limit most: where the shadow has faded to 0, infinity times 0 would be
    // NaN instead of no shadow.
    for (double alpha : {1.5, 40.0, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(alpha);
        CardKey key = reference_card_key();
        key.shadow_alpha = alpha;
        // Both ways of filling the interior are held to the same default rendering with alpha 1,
        // so neither may skip the limit.
        for (CardInterior interior : {CardInterior::shortcut, CardInterior::computed}) {
            EXPECT_TRUE(render_card_image(key, interior).pixels ==
                        render_card_image(opaque_shadow).pixels);
            EXPECT_TRUE(render_card_opaque(key, interior).pixels ==
                        render_card_opaque(opaque_shadow).pixels);
        }
    }
    // Just below the card the smoothstep is 0.9344 (0.45 of it gives 107).
    CardPixels image = render_card_image(opaque_shadow);
    EXPECT_EQ(describe(at(image, opaque_shadow, 50, 50)), describe(argb(238, 0, 0, 0)));
}

}  // namespace
