// Cards blended over real windows of a private server, and the pieces that
// need no server: the key hash, the row blend and the area blend.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <tuple>
#include <vector>

#include "kit/card_image.hpp"
#include "kit/cards.hpp"
#include "kit/look.hpp"
#include "tests/support/reference_card.hpp"
#include "tests/support/window_image.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"

namespace {

// Drawing the 100 x 50 card of draw_reference_card at full shadow scale must leave exactly this
// key in the cache. The colours below are copied from it so that the draw and the key agree.
const CardKey reference_key = reference_card_key();
const Rgb reference_top = reference_key.top;
const Rgb reference_bottom = reference_key.bottom;
const Rgb reference_border = reference_key.border;
const Rgb white{255, 255, 255};

// The top byte is dropped, so this serves window pixels and card pixels alike, the latter with
// alpha on top: 0x6B000000 gives plain black. Red must sit in bits 16 to 23, which holds only for
// 0xRRGGBB pixels.
Rgb rgb_of(uint32_t pixel) {
    return Rgb{static_cast<int>(pixel >> 16 & 255), static_cast<int>(pixel >> 8 & 255),
               static_cast<int>(pixel & 255)};
}

// A mapped window with a white background on its own server.
class CardWindow {
  public:
    CardWindow(Xvfb::Screen screen, int x, int y, int width, int height) : server_(screen) {
        display_ = server_.open();
        int number = DefaultScreen(display_);
        window_ =
            XCreateSimpleWindow(display_, RootWindow(display_, number), x, y, width, height, 0,
                                BlackPixel(display_, number), WhitePixel(display_, number));
        XMapWindow(display_, window_);
        // Waits until the server has handled the creation and the mapping, so the window is ready
        // for drawing and reading back when the constructor returns.
        XSync(display_, False);
        gc_ = DefaultGC(display_, number);
    }
    // The body runs before the members are destroyed, so the connection closes while its server is
    // still up. The window goes with the connection.
    ~CardWindow() { XCloseDisplay(display_); }
    // A copy would close the same Display a second time.
    CardWindow(const CardWindow&) = delete;
    CardWindow& operator=(const CardWindow&) = delete;

    Display* display() const { return display_; }
    Window window() const { return window_; }
    // The screen's default GC is shared by whatever draws with it on this connection, so a clip
    // left in it would show in later drawing.
    GC gc() const { return gc_; }

    // Every pixel value of the window's top-left width x height area, row by row.
    std::vector<unsigned long> pixel_values(int width, int height) const {
        // Without the leading :: the name would find this member, which takes two arguments, and
        // the call would not compile.
        return ::pixel_values(display_, window_, width, height);
    }

    // The same as colours, on a 24-bit true-colour screen.
    std::vector<Rgb> pixels(int width, int height) const {
        std::vector<Rgb> out;
        for (unsigned long value : pixel_values(width, height)) {
            out.push_back(rgb_of(static_cast<uint32_t>(value)));
        }
        return out;
    }

  private:
    // Members are destroyed in reverse order, so the server has to stay ahead of the connection.
    Xvfb server_;
    Display* display_ = nullptr;
    Window window_ = 0;
    GC gc_ = nullptr;
};

// Size, radius and colours are fixed. The position is no part of the cache key, so calls that
// differ only in x1 and y1 share one cached image.
bool draw_reference_card(const CardWindow& target, int x1, int y1, double shadow_scale = 1.0) {
    return draw_card(target.display(), target.window(), target.gc(), x1, y1, x1 + 100, y1 + 50, 8,
                     reference_top, reference_bottom, reference_border, shadow_scale);
}

// Records the errors that reach it instead of ending the program.
std::vector<XErrorEvent> recorded_errors;
// Xlib takes a plain function pointer, hence the global vector. The event is copied because Xlib
// owns it only for the length of the call, and Xlib ignores the returned value.
int record_error(Display*, XErrorEvent* error) {
    recorded_errors.push_back(*error);
    return 0;
}

class Cards : public ::testing::Test {
  protected:
    // The look and the cache outlive a single test. Resetting both lets the tests count cache
    // entries from zero and rely on the default lengths.
    void SetUp() override {
        current_look() = Look{};
        card_cache().clear();
    }
};

}  // namespace

TEST(CardKeyHash, FoldsTheFieldsInOrder) {
    CardKey key;
    key.width = 3;
    key.height = -1;
    key.radius = 1;
    key.border_width = 0;
    key.shadow_offset_y = -6;
    key.shadow_blur = 16;
    key.top = {1, 2, 3};
    key.border = {255, 255, 255};
    uint64_t expected = 0x14650FB0739D0383ull;
    // One value per field, xored in and then multiplied modulo 2^64. Negative lengths are
    // sign-extended, so -1 folds as ~0 and -6 as ~5, and a colour is packed as 0xRRGGBB. The
    // seventh, ninth and eleventh values are zeros from fields left unset above.
    for (uint64_t value :
         {3ull, ~0ull, 1ull, 0ull, ~5ull, 16ull, 0ull, 0x010203ull, 0ull, 0xFFFFFFull, 0ull}) {
        expected = (expected ^ value) * 0x100000001B3ull;
    }
    EXPECT_EQ(CardKeyHash{}(key), expected);
}

TEST(CardKeyHash, EqualKeysHashAlikeAndBothZerosAreOneKey) {
    CardKey positive = reference_key;
    positive.shadow_alpha = 0.0;
    CardKey negative = positive;
    // The two zeros compare equal but differ in their sign bit. A hash over the raw bits would
    // give equal keys different hashes, and the lookup below would miss.
    negative.shadow_alpha = -0.0;
    EXPECT_EQ(positive, negative);
    EXPECT_EQ(CardKeyHash{}(positive), CardKeyHash{}(negative));

    CardCache cache;
    cache.emplace(positive, CardImage{});
    EXPECT_EQ(cache.count(negative), 1u);
    EXPECT_EQ(cache.count(reference_key), 0u) << "a shadowed key is another key";
    EXPECT_EQ(card_cache().max_load_factor(), 1.0f);
}

TEST(BlendCardRow, ComposesEachChannelWithTruncation) {
    struct Case {
        uint32_t card;
        uint32_t below;  // 0x..RRGGBB, the top byte is noise to ignore
        uint32_t out;
    };
    // Each channel is (card * alpha + below * (255 - alpha)) / 255, rounded down, and the top byte
    // of the result is 0. In the last case blue is (255 * 3 + 30 * 252) / 255 = 8325 / 255, which
    // gives 32, or 0x20.
    const Case cases[] = {
        {0xFF0A141E, 0xFF123456, 0x0A141E},  // opaque card pixel
        {0x00FFFFFF, 0xAB123456, 0x123456},  // transparent: the pixel below
        {0x6B000000, 0x00FFFFFF, 0x949494},  // shadow over white: 255 * 148 / 255
        {0x80C86432, 0x00000000, 0x643219},  // 200, 100, 50 at 128 over black
        {0x01FFFFFF, 0x00000000, 0x010101},  // the faintest card over black
        {0xFE000000, 0x00FFFFFF, 0x010101},  // nearly opaque black over white
        {0x030000FF, 0x000A141E, 0x091320},  // 10, 20, 30 under 0, 0, 255 at 3: 9.9, 19.8, 32.6
    };
    std::vector<uint32_t> card;
    std::vector<unsigned char> below;
    for (const Case& c : cases) {
        card.push_back(c.card);
        // The row beneath is passed as four bytes per pixel, lowest first: blue, green, red and
        // the noise byte.
        for (int shift = 0; shift < 32; shift += 8) below.push_back(c.below >> shift & 0xFF);
    }
    // The filler matches no expected result, so a pixel the blend fails to write shows up as a
    // mismatch.
    std::vector<uint32_t> out(card.size(), 0xDEADBEEF);
    blend_card_row(card.data(), below.data(), out.data(), static_cast<int>(card.size()));
    for (size_t i = 0; i < card.size(); ++i) {
        EXPECT_EQ(out[i], cases[i].out) << "case " << i;
    }
}

TEST(BlendCardOver, ReadsEveryPixelLayoutAlike) {
    CardImage card;
    card.width = 5;
    card.height = 4;
    // Alpha and colour both change from pixel to pixel, so reading a wrong neighbour shows. The
    // largest colour, 19 * 0x0B0D11 = 0xD1F843, stays below the alpha byte.
    for (uint32_t i = 0; i < 20; ++i) card.pixels.push_back((i * 37 % 256) << 24 | i * 0x0B0D11);
    // Indices 7 and 8 are columns 2 and 3 of row 1, inside the blended area, so the fully opaque
    // and the fully transparent case are both met.
    card.pixels[7] = 0xFF445566;
    card.pixels[8] = 0x00112233;

    // A 3 x 2 read-back taken from card pixel (1, 1) on.
    struct Layout {
        int bits_per_pixel;
        int byte_order;
    };
    for (Layout layout :
         {Layout{32, LSBFirst}, Layout{32, MSBFirst}, Layout{24, LSBFirst}, Layout{24, MSBFirst}}) {
        SCOPED_TRACE(testing::Message()
                     << layout.bits_per_pixel << " bits, order " << layout.byte_order);
        const int width = 3, height = 2;
        XImage below{};
        below.width = width;
        below.height = height;
        below.format = ZPixmap;
        below.byte_order = layout.byte_order;
        below.bitmap_unit = 32;
        below.bitmap_bit_order = layout.byte_order;
        below.bitmap_pad = 32;
        below.depth = 24;
        below.bits_per_pixel = layout.bits_per_pixel;
        below.bytes_per_line = (width * layout.bits_per_pixel / 8 + 3) / 4 * 4;
        below.red_mask = 0xFF0000;
        below.green_mask = 0x00FF00;
        below.blue_mask = 0x0000FF;
        std::vector<char> data(static_cast<size_t>(below.bytes_per_line) * height);
        below.data = data.data();
        // XInitImage installs the functions that XPutPixel calls and returns 0 if the fields
        // contradict each other, so it must come after they are filled in.
        ASSERT_NE(XInitImage(&below), 0);
        for (int j = 0; j < height; ++j) {
            // The factor runs from 1 to 4 + 1 = 5 at most, and 5 * 0x30 = 0xF0 still fits its
            // byte, so no channel carries into the next.
            for (int i = 0; i < width; ++i) XPutPixel(&below, i, j, 0x102030u * (i + 2 * j + 1));
        }

        std::vector<uint32_t> out = blend_card_over(card, 1, 1, &below);
        ASSERT_EQ(out.size(), static_cast<size_t>(width * height));
        for (int j = 0; j < height; ++j) {
            for (int i = 0; i < width; ++i) {
                uint32_t pixel = 0x102030u * (i + 2 * j + 1);
                // The same pixel in the fixed byte order of blend_card_row gives the expected
                // value, whatever layout the image has. The card index skips one row and one
                // column: i = 1, j = 0 is pixel 7.
                unsigned char bytes[4] = {static_cast<unsigned char>(pixel),
                                          static_cast<unsigned char>(pixel >> 8),
                                          static_cast<unsigned char>(pixel >> 16), 0};
                uint32_t expected = 0;
                blend_card_row(&card.pixels[(1 + j) * card.width + 1 + i], bytes, &expected, 1);
                EXPECT_EQ(out[j * width + i], expected) << "(" << i << ", " << j << ")";
            }
        }
        // The bytes belong to the vector and the image to the stack, so XDestroyImage, which frees
        // both, must not be used here.
        below.data = nullptr;
    }
}

TEST_F(Cards, ReferenceCardIsPlacedClippedAndBlendedOverTheWindow) {
    CardWindow target({}, 0, 0, 300, 200);
    ASSERT_TRUE(draw_reference_card(target, 10, 10));

    ASSERT_EQ(card_cache().size(), 1u);
    const CardImage& image = card_cache().begin()->second;
    EXPECT_EQ(card_cache().begin()->first, reference_key);
    // The margin surrounds the card on all four sides: 100 + 2 * 24 = 148 wide and 50 + 2 * 24 =
    // 98 high.
    EXPECT_EQ(image.margin, 24);
    EXPECT_EQ(image.width, 148);
    EXPECT_EQ(image.height, 98);

    // The image starts at (-14, -14): the area (0, 0) 134 x 84 is blended,
    // the rest of the window stays white.
    std::vector<Rgb> seen = target.pixels(300, 200);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 300; ++x) {
            Rgb expected = white;
            if (x < 134 && y < 84) {
                uint32_t pixel = image.pixels[(y + 14) * 148 + (x + 14)];
                uint32_t alpha = pixel >> 24;
                Rgb colour = rgb_of(pixel);
                // The expected blend is written out here on its own, with the same rounding down
                // as in BlendCardRow. Over white, alpha 107 and black give 255 * 148 / 255 = 148.
                auto mix = [&](int channel) {
                    return static_cast<int>((channel * alpha + 255 * (255 - alpha)) / 255);
                };
                expected = Rgb{mix(colour.red), mix(colour.green), mix(colour.blue)};
            }
            ASSERT_EQ(seen[y * 300 + x], expected) << "(" << x << ", " << y << ")";
        }
    }
    EXPECT_EQ(seen[35 * 300 + 60], (Rgb{21, 25, 30})) << "interior";
    // The card covers rows 10 to 59, so row 60 is the first one below it and row 9 the last one
    // above.
    EXPECT_EQ(seen[60 * 300 + 60], (Rgb{148, 148, 148})) << "shadow over white";
    EXPECT_EQ(seen[9 * 300 + 60], (Rgb{252, 252, 252})) << "faint shadow above";
}

TEST_F(Cards, ACardOutsideTheDrawableDrawsNothing) {
    CardWindow target({}, 0, 0, 200, 120);
    struct Case {
        int x1, y1;
        const char* where;
    };
    // Each position keeps even the 24-pixel margin out of view. On the right the image starts at
    // 230 - 24 = 206, past the width of 200; on the left it ends at -130 - 24 + 148 = -6.
    for (Case c : {Case{230, 10, "right"}, Case{10, 150, "below"}, Case{-130, 10, "left"},
                   Case{10, -80, "above"}}) {
        // True is returned though nothing is visible: a card wholly out of view counts as drawn,
        // not as declined.
        EXPECT_TRUE(draw_reference_card(target, c.x1, c.y1)) << c.where;
    }
    for (const Rgb& pixel : target.pixels(200, 120)) ASSERT_EQ(pixel, white);
    // The image is rendered and kept even though nothing showed.
    EXPECT_EQ(card_cache().size(), 1u);
}

TEST_F(Cards, TheShadowScaleAndBackdropArePartOfTheKey) {
    CardWindow target({}, 0, 0, 200, 120);
    ASSERT_TRUE(draw_reference_card(target, 10, 10, 0.0));
    // With no shadow the pixel just below the card keeps the white beneath.
    EXPECT_EQ(pixel_rgb(target.display(), target.window(), 60, 60), white);
    ASSERT_TRUE(draw_reference_card(target, 10, 10, 1.0));
    EXPECT_EQ(pixel_rgb(target.display(), target.window(), 60, 60), (Rgb{148, 148, 148}));
    // Same card without shadow as the first draw, but with another backdrop, which has to add a
    // third entry.
    ASSERT_TRUE(draw_card(target.display(), target.window(), target.gc(), 10, 10, 110, 60, 8,
                          reference_top, reference_bottom, reference_border, 0.0, Rgb{1, 2, 3}));
    ASSERT_EQ(card_cache().size(), 3u);

    CardKey flat = reference_key;
    // A shadow scale of 0 changes only the alpha in the key; offset and blur keep their values.
    flat.shadow_alpha = 0.0;
    ASSERT_EQ(card_cache().count(flat), 1u);
    // Without a shadow a margin of 2 is left, so the width is 100 + 2 * 2 = 104.
    EXPECT_EQ(card_cache().at(flat).margin, 2);
    EXPECT_EQ(card_cache().at(flat).width, 104);
    EXPECT_EQ(card_cache().count(reference_key), 1u);
    flat.backdrop = {1, 2, 3};
    EXPECT_EQ(card_cache().count(flat), 1u);
}

TEST(CardKey, TakesTheLookLengthsAtItsScale) {
    const Look saved = current_look();
    // This test runs without the Cards fixture, so it has to put the shared look back itself, and
    // does so before checking anything.
    current_look().scale = 2.0;
    // The corners give 220 - 20 = 200 by 130 - 30 = 100. The radius is the caller's and stays 36,
    // below the limit of 50, while border, offset and blur come from the look at scale 2.
    const CardKey key =
        card_key(20, 30, 220, 130, 36, reference_top, reference_bottom, reference_border, 1.0);
    current_look() = saved;
    EXPECT_EQ(key.width, 200);
    EXPECT_EQ(key.height, 100);
    EXPECT_EQ(key.radius, 36);
    EXPECT_EQ(key.border_width, 2);
    EXPECT_EQ(key.shadow_offset_y, 12);
    EXPECT_EQ(key.shadow_blur, 32);
}

TEST_F(Cards, TheRadiusIsLimitedByHalfTheSmallerSide) {
    CardWindow target({}, 0, 0, 200, 120);
    // The height is 27 - 10 = 17, and half of it rounded down is 8, so the 40 asked for becomes 8.
    ASSERT_TRUE(draw_card(target.display(), target.window(), target.gc(), 10, 10, 110, 27, 40,
                          reference_top, reference_bottom, reference_border, 1.0));
    ASSERT_EQ(card_cache().size(), 1u);
    EXPECT_EQ(card_cache().begin()->first.radius, 8);
    EXPECT_EQ(card_cache().begin()->first.height, 17);
}

TEST_F(Cards, TooSmallCardsAreDeclined) {
    CardWindow target({}, 0, 0, 200, 120);
    struct Case {
        int x1, y1, x2, y2;
    };
    // Width 2, height 2 and a width of -5, where the right edge lies left of the left one.
    for (Case c : {Case{10, 10, 12, 60}, Case{10, 10, 110, 12}, Case{10, 10, 5, 60}}) {
        EXPECT_FALSE(draw_card(target.display(), target.window(), target.gc(), c.x1, c.y1, c.x2,
                               c.y2, 0, reference_top, reference_bottom, reference_border, 1.0));
    }
    // The refusal comes before the rendering, so no image is stored.
    EXPECT_TRUE(card_cache().empty());
    for (const Rgb& pixel : target.pixels(200, 120)) ASSERT_EQ(pixel, white);
}

// 30 bits are deep enough, but a pixel there is not an 0xRRGGBB pixel.
TEST_F(Cards, ScreensWithoutTrueColourOfDepth24AreDeclined) {
    for (int depth : {16, 8, 30}) {
        SCOPED_TRACE(testing::Message() << "depth " << depth);
        CardWindow target({640, 480, depth}, 0, 0, 200, 120);
        // Raw values are compared because rgb_of would misread pixels of these depths.
        std::vector<unsigned long> before = target.pixel_values(200, 120);
        // Two empty read-backs would compare equal and prove nothing.
        ASSERT_FALSE(before.empty());
        EXPECT_FALSE(draw_reference_card(target, 10, 10));
        EXPECT_TRUE(card_cache().empty());
        EXPECT_TRUE(target.pixel_values(200, 120) == before);
    }
}

TEST_F(Cards, MoreThan1024ImagesEmptyTheCacheBeforeTheNextInsert) {
    CardWindow target({}, 0, 0, 64, 64);
    // Red and green together encode n, so each number gives its own key: 1025 becomes {1, 4, 0}.
    // Tiny cards without shadow keep the images small.
    auto draw_numbered = [&](int n) {
        return draw_card(target.display(), target.window(), target.gc(), 4, 4, 8, 8, 1,
                         Rgb{n % 256, n / 256, 0}, reference_bottom, reference_border, 0.0);
    };
    // The size is tested before an insert. With 1024 images the limit is not yet exceeded, so the
    // last of these 1025 still goes in.
    for (int n = 0; n < 1025; ++n) ASSERT_TRUE(draw_numbered(n));
    EXPECT_EQ(card_cache().size(), 1025u);
    ASSERT_TRUE(draw_numbered(7));
    EXPECT_EQ(card_cache().size(), 1025u) << "a hit inserts nothing";
    // This miss finds 1025 images, more than 1024, so the cache is emptied and only the new image
    // remains.
    ASSERT_TRUE(draw_numbered(1025));
    ASSERT_EQ(card_cache().size(), 1u);
    EXPECT_EQ(card_cache().begin()->first.top, (Rgb{1025 % 256, 1025 / 256, 0}));
}

TEST_F(Cards, AWindowPastTheScreenEdgeGetsTheOpaqueCard) {
    // The window's right part and bottom lie beyond an 800 x 600 screen, so
    // the server refuses to read the card's area back.
    CardWindow target({800, 600, 24}, 700, 500, 300, 200);
    recorded_errors.clear();
    XErrorHandler before = XSetErrorHandler(record_error);
    ASSERT_TRUE(draw_reference_card(target, 10, 10));
    // Errors arrive asynchronously; the round trip brings in those of the requests sent so far
    // before the list is checked.
    XSync(target.display(), False);
    EXPECT_TRUE(recorded_errors.empty()) << "the refusal is not an error for anyone else";
    // Setting the old handler returns the one in place, so a single call both checks and restores.
    EXPECT_EQ(XSetErrorHandler(before), record_error) << "the handler in place is restored";

    // The card is composed over the flat backdrop instead of the white
    // window, but only where it covers something: where it is fully
    // transparent the window stays as it was, as under the blend.
    CardPixels image = render_card_image(reference_key);
    CardPixels opaque = render_card_opaque(reference_key);
    const int origin = 10 - 24;
    std::vector<Rgb> seen = target.pixels(100, 100);
    ASSERT_EQ(seen.size(), 100u * 100u) << "the window's visible part";
    int covered = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            int i = x - origin, j = y - origin;
            Rgb expected = white;
            // The column needs no bound, as i is at most 99 + 14 = 113 in an image 148 wide. The
            // row does, as j also reaches 113 but the image has 98 rows.
            if (j < image.height && image.pixels[j * image.width + i] >> 24 != 0) {
                expected = rgb_of(opaque.pixels[j * opaque.width + i]);
                ++covered;
            }
            ASSERT_EQ(seen[y * 100 + x], expected) << "at " << x << ", " << y;
        }
    }
    // At most 90 x 50 = 4500 of the counted pixels belong to the card itself, so exceeding 5000
    // takes the shadow as well.
    EXPECT_GT(covered, 100 * 50) << "the card and its shadow";
    EXPECT_EQ(card_cache().size(), 1u) << "only the blended image is cached";

    // The shared GC is left unclipped.
    XGCValues values;
    // XGetGCValues cannot return the clip mask, so the origins are read here and the fill below
    // tests the mask.
    XGetGCValues(target.display(), target.gc(), GCClipXOrigin | GCClipYOrigin, &values);
    EXPECT_EQ(values.clip_x_origin, 0);
    EXPECT_EQ(values.clip_y_origin, 0);
    // Row 95 lies below the image, which ends at row 84, so a clip left over from the card would
    // suppress this fill.
    XFillRectangle(target.display(), target.window(), target.gc(), 95, 95, 5, 5);
    EXPECT_EQ(pixel_rgb(target.display(), target.window(), 99, 99), (Rgb{0, 0, 0}));
}

TEST(CardCoverage, CoversExactlyThePixelsWithAlphaAboveZero) {
    // '#' some alpha, '.' alpha 0; the pixel at (4, 0) is transparent but has colour.
    const char* rows[] = {"##..c#",  //
                          "##..##",  //
                          ".####.",  //
                          "##..##"};
    CardImage card;
    card.width = 6;
    card.height = 4;
    for (const char* row : rows) {
        for (int i = 0; i < 6; ++i)
            card.pixels.push_back(row[i] == '#' ? 0x01000000 : row[i] == 'c' ? 0x00FFFFFF : 0);
    }
    std::vector<XRectangle> rectangles = card_coverage(card);
    // XRectangle has no comparison operator, so its fields are compared as tuples.
    auto as_tuple = [](const XRectangle& r) {
        return std::tuple{int{r.x}, int{r.y}, int{r.width}, int{r.height}};
    };
    std::vector<std::tuple<int, int, int, int>> got;
    for (const XRectangle& r : rectangles) got.push_back(as_tuple(r));
    // A run grows downwards only while the next row has the same start and width. The left run of
    // rows 0 and 1 becomes one 2 x 2 rectangle, but the single pixel at (5, 0) does not join the
    // wider run at (4, 1). The order is by top row, then from left to right.
    EXPECT_EQ(
        got,
        (std::vector<std::tuple<int, int, int, int>>{
            {0, 0, 2, 2}, {5, 0, 1, 1}, {4, 1, 2, 1}, {1, 2, 4, 1}, {0, 3, 2, 1}, {4, 3, 2, 1}}));
}

TEST(CardCoverage, TilesARenderedCardWithoutGapsOrOverlaps) {
    CardPixels rendered = render_card_image(reference_key);
    CardImage card{rendered.pixels, rendered.width, rendered.height, 24};
    // Counts how many rectangles cover each pixel: 0 where there should be 1 is a gap, 2 an
    // overlap.
    std::vector<int> hits(card.pixels.size(), 0);
    for (const XRectangle& r : card_coverage(card)) {
        for (int j = r.y; j < r.y + r.height; ++j) {
            for (int i = r.x; i < r.x + r.width; ++i) ++hits[j * card.width + i];
        }
    }
    for (size_t k = 0; k < hits.size(); ++k)
        ASSERT_EQ(hits[k], card.pixels[k] >> 24 != 0 ? 1 : 0) << "pixel " << k;
}

TEST_F(Cards, ADrawableWithoutGeometryDeclinesButKeepsTheImage) {
    CardWindow target({640, 480, 24}, 0, 0, 200, 100);
    recorded_errors.clear();
    XErrorHandler before = XSetErrorHandler(record_error);
    // The shifted id names no drawable, so the geometry request fails. Exactly one recorded error
    // also shows that no drawing request followed.
    EXPECT_FALSE(draw_card(target.display(), target.window() + 1000, target.gc(), 10, 10, 110, 60,
                           8, reference_top, reference_bottom, reference_border, 1.0));
    XSync(target.display(), False);
    XSetErrorHandler(before);
    ASSERT_EQ(recorded_errors.size(), 1u);
    EXPECT_EQ(recorded_errors[0].error_code, BadDrawable);
    EXPECT_EQ(recorded_errors[0].request_code, X_GetGeometry);
    EXPECT_EQ(card_cache().size(), 1u) << "the rendered image stays cached";
}

TEST(ReadBackArea, OnlyTheRefusalOfItsOwnRequestIsSwallowed) {
    Xvfb server({800, 600, 24});
    Display* display = server.open();
    Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 700, 500, 300, 200, 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);

    recorded_errors.clear();
    XErrorHandler before = XSetErrorHandler(record_error);
    // Only 100 x 100 pixels of the window are on the screen. A width of 150 reaches past the edge,
    // which the server answers with BadMatch.
    EXPECT_EQ(read_back_area(display, window, 0, 0, 150, 50), nullptr);
    EXPECT_TRUE(recorded_errors.empty());

    // The largest area that is still wholly on the screen; the caller has to destroy the returned
    // image.
    XImage* inside = read_back_area(display, window, 0, 0, 100, 100);
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->width, 100);
    XDestroyImage(inside);

    // A bad drawable is a fault of the caller: the handler in place hears of it.
    EXPECT_EQ(read_back_area(display, window + 1000, 0, 0, 10, 10), nullptr);
    ASSERT_EQ(recorded_errors.size(), 1u);
    EXPECT_EQ(recorded_errors[0].error_code, BadDrawable);
    EXPECT_EQ(recorded_errors[0].request_code, X_GetImage);

    // A later refusal outside read_back_area is not swallowed either.
    XImage* plain = XGetImage(display, window, 0, 0, 150, 50, AllPlanes, ZPixmap);
    EXPECT_EQ(plain, nullptr);
    ASSERT_EQ(recorded_errors.size(), 2u);
    EXPECT_EQ(recorded_errors[1].error_code, BadMatch);
    // The handler in place is still record_error, so each call of read_back_area has put it back,
    // after failures too.
    EXPECT_EQ(XSetErrorHandler(before), record_error);
    XCloseDisplay(display);
}
