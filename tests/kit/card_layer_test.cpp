// The card layer against the read-back path it stands in for: the same
// cards drawn both ways over the same flat background give the same pixels.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

#include "kit/card_image.hpp"
#include "kit/card_layer.hpp"
#include "kit/cards.hpp"
#include "kit/look.hpp"
#include "tests/support/reference_card.hpp"
#include "tests/support/shared_server.hpp"

namespace {

constexpr int width = 1024;
constexpr int height = 768;
constexpr unsigned long background = 0x0d1117;

// A card as a widget draws it.
struct Card {
    int x1, y1, x2, y2, radius;
    Rgb top, bottom, border;
    double shadow_scale;
    std::optional<Rgb> backdrop;
};

// The dashboard's panels and the badge's level strip over them, in the
// order a frame draws them, in a dark look.
std::vector<Card> dashboard_cards(Rgb level) {
    const Rgb border{139, 148, 158};
    return {
        {16, 16, 336, 100, 18, {34, 39, 45}, {21, 26, 31}, border, 1.0, std::nullopt},
        {23,
         30,
         29,
         86,
         28,
         {level.red + 20, level.green + 20, level.blue + 20},
         level,
         level,
         0.0,
         Rgb{22, 27, 34}},
        {352, 16, 1008, 100, 18, {30, 34, 39}, {12, 16, 22}, border, 1.0, std::nullopt},
        {16, 116, 656, 416, 18, {30, 34, 39}, {12, 16, 22}, border, 1.0, std::nullopt},
        {672, 116, 1008, 416, 18, {30, 34, 39}, {12, 16, 22}, border, 1.0, std::nullopt},
        {16, 432, 1008, 752, 18, {30, 34, 39}, {12, 16, 22}, border, 1.0, std::nullopt},
    };
}

class CardLayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        display_ = shared_display();
        int screen = DefaultScreen(display_);
        window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0, width, height,
                                      0, BlackPixel(display_, screen), background);
        XMapWindow(display_, window_);
        XSync(display_, False);
        int depth = DefaultDepth(display_, screen);
        frame_ = XCreatePixmap(display_, window_, width, height, depth);
        layer_ = XCreatePixmap(display_, window_, width, height, depth);
        XGCValues values;
        values.graphics_exposures = False;
        gc_ = XCreateGC(display_, window_, GCGraphicsExposures, &values);
        current_look().shadow_strength = 0.45;
    }
    void TearDown() override {
        XFreeGC(display_, gc_);
        XFreePixmap(display_, frame_);
        XFreePixmap(display_, layer_);
        XDestroyWindow(display_, window_);
        XSync(display_, False);
        current_look() = Look{};
    }

    void draw(Drawable drawable, const std::vector<Card>& cards) {
        GC gc = DefaultGC(display_, DefaultScreen(display_));
        for (const Card& c : cards) {
            ASSERT_TRUE(draw_card(display_, drawable, gc, c.x1, c.y1, c.x2, c.y2, c.radius, c.top,
                                  c.bottom, c.border, c.shadow_scale, c.backdrop));
        }
    }

    // The cards drawn straight into the window, read back as today.
    std::vector<unsigned long> drawn_over_the_window(const std::vector<Card>& cards) {
        XClearWindow(display_, window_);
        draw(window_, cards);
        return pixels(window_);
    }

    // A fresh frame: the frame filled with the background, its cards drawn
    // through the layer, which composes them anew.
    bool drawn_fresh(const std::vector<Card>& cards) {
        XSetForeground(display_, gc_, background);
        XFillRectangle(display_, frame_, gc_, 0, 0, width, height);
        return drawn_through_the_layer(cards, true);
    }

    bool drawn_through_the_layer(const std::vector<Card>& cards, bool fresh) {
        begin_card_frame(CardFrame{display_, frame_, layer_, gc_, width, height, background},
                         fresh);
        draw(frame_, cards);
        return end_card_frame();
    }

    // Paints over the frame, as widgets draw over their panels.
    void paint(unsigned long pixel, int x, int y, int w, int h) {
        XSetForeground(display_, gc_, pixel);
        XFillRectangle(display_, frame_, gc_, x, y, w, h);
    }

    std::vector<unsigned long> pixels(Drawable drawable) {
        XImage* image = XGetImage(display_, drawable, 0, 0, width, height, AllPlanes, ZPixmap);
        std::vector<unsigned long> out;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) out.push_back(XGetPixel(image, x, y));
        XDestroyImage(image);
        return out;
    }

    int differences(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b) {
        int count = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) count += a[i] != b[i];
        return count +
               static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
    }

    Display* display_ = nullptr;
    Window window_ = 0;
    Pixmap frame_ = 0;
    Pixmap layer_ = 0;
    GC gc_ = nullptr;
};

}  // namespace

TEST(VisibleCardBounds, HoldExactlyThePixelsWithAlpha) {
    CardKey key = reference_card_key();
    for (double alpha : {0.45, 0.0}) {
        key.shadow_alpha = alpha;
        CardPixels image = render_card_image(key);
        XRectangle bounds = visible_card_bounds(image);
        int outside = 0, on_left = 0, on_right = 0, on_top = 0, on_bottom = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (image.pixels[static_cast<size_t>(y) * image.width + x] >> 24 == 0) continue;
                bool inside = x >= bounds.x && x < bounds.x + bounds.width && y >= bounds.y &&
                              y < bounds.y + bounds.height;
                outside += !inside;
                on_left += x == bounds.x;
                on_right += x == bounds.x + bounds.width - 1;
                on_top += y == bounds.y;
                on_bottom += y == bounds.y + bounds.height - 1;
            }
        }
        EXPECT_EQ(outside, 0) << alpha;
        // Every edge of the box touches a visible pixel: the box is the smallest.
        EXPECT_GT(on_left * on_right * on_top * on_bottom, 0) << alpha;
    }
    CardPixels blank{std::vector<uint32_t>(12, 0), 4, 3};
    EXPECT_EQ(visible_card_bounds(blank).width, 0);
}

TEST_F(CardLayerTest, AFreshFrameAndTheFramesAfterItMatchTheReadBackPath) {
    std::vector<Card> cards = dashboard_cards(Rgb{0, 170, 70});
    std::vector<unsigned long> expected = drawn_over_the_window(cards);
    ASSERT_TRUE(drawn_fresh(cards));
    EXPECT_EQ(differences(pixels(frame_), expected), 0);
    // What was drawn over a card's rectangle, outline column and row
    // included, is gone once the card is drawn again; what lies elsewhere
    // is the caller's.
    for (const Card& c : cards) paint(0xff00ff, c.x1, c.y1, c.x2 - c.x1 + 1, c.y2 - c.y1 + 1);
    paint(0xff00ff, 0, 0, 1, 1);
    ASSERT_TRUE(drawn_through_the_layer(cards, false));
    std::vector<unsigned long> frame = pixels(frame_);
    EXPECT_EQ(frame[0], 0xff00ffu);
    frame[0] = expected[0];
    EXPECT_EQ(differences(frame, expected), 0);
}

TEST_F(CardLayerTest, ACardTheLayerDoesNotHoldAsksForAFreshFrame) {
    ASSERT_TRUE(drawn_fresh(dashboard_cards(Rgb{0, 170, 70})));
    // The level strip turns red: a card the layer has never composed.
    std::vector<Card> red = dashboard_cards(Rgb{210, 40, 30});
    EXPECT_FALSE(drawn_through_the_layer(red, false));
    ASSERT_TRUE(drawn_fresh(red));
    EXPECT_EQ(differences(pixels(frame_), drawn_over_the_window(red)), 0);
    EXPECT_TRUE(drawn_through_the_layer(red, false));
}

TEST_F(CardLayerTest, OutsideAFrameCardsAreReadBack) {
    std::vector<Card> cards = dashboard_cards(Rgb{200, 170, 0});
    std::vector<unsigned long> expected = drawn_over_the_window(cards);
    ASSERT_TRUE(drawn_fresh(cards));
    EXPECT_FALSE(in_card_frame(frame_));
    // Over the frame as it is, each card is blended once more.
    draw(frame_, {cards[2]});
    EXPECT_GT(differences(pixels(frame_), expected), 0);
}
