// The card layer against the read-back path it stands in for: the same
// cards drawn both ways over the same flat background give the same pixels.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <random>
#include <vector>

#include "kit/card_image.hpp"
#include "kit/card_layer.hpp"
#include "kit/cards.hpp"
#include "kit/look.hpp"
#include "tests/support/shared_server.hpp"
#include "tests/support/window_image.hpp"
#include "tests/support/x_resources.hpp"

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

// The badge, its strip and one wide panel as a frame at scale 2 draws
// them (twice the lengths, the radius and the shadow), and a card over
// the panel.
std::vector<Card> cards_at_scale_two(Rgb level) {
    const Rgb border{139, 148, 158};
    return {
        {32, 32, 672, 200, 36, {34, 39, 45}, {21, 26, 31}, border, 2.0, std::nullopt},
        {46,
         60,
         58,
         172,
         56,
         {level.red + 20, level.green + 20, level.blue + 20},
         level,
         level,
         0.0,
         Rgb{22, 27, 34}},
        {32, 232, 992, 736, 36, {30, 34, 39}, {12, 16, 22}, border, 2.0, std::nullopt},
        // A card whose shadow falls on the panel's flat middle.
        {800, 560, 960, 700, 24, {60, 64, 70}, {40, 44, 50}, border, 2.0, std::nullopt},
    };
}

// The key draw_card would draw the card by.
CardKey key_of(const Card& c) {
    return card_key(c.x1, c.y1, c.x2, c.y2, c.radius, c.top, c.bottom, c.border, c.shadow_scale,
                    c.backdrop);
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
        release_card_layer(display_, cards_);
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
        begin_card_frame(
            cards_, CardFrame{display_, frame_, layer_, gc_, width, height, background}, fresh);
        for (const Card& c : cards) draw_frame_card(cards_, key_of(c), c.x1, c.y1);
        return end_card_frame(cards_);
    }

    void clip_to(const std::vector<Rect>& part) {
        std::vector<XRectangle> rects;
        for (const Rect& r : part)
            rects.push_back(XRectangle{static_cast<short>(r.x), static_cast<short>(r.y),
                                       static_cast<unsigned short>(r.width),
                                       static_cast<unsigned short>(r.height)});
        XSetClipRectangles(display_, gc_, 0, 0, rects.data(), static_cast<int>(rects.size()),
                           Unsorted);
    }

    // Paints over the frame, as widgets draw over their panels.
    void paint(unsigned long pixel, int x, int y, int w, int h) {
        XSetForeground(display_, gc_, pixel);
        XFillRectangle(display_, frame_, gc_, x, y, w, h);
    }

    std::vector<unsigned long> pixels(Drawable drawable) {
        return pixel_values(display_, drawable, width, height);
    }

    Display* display_ = nullptr;
    Window window_ = 0;
    Pixmap frame_ = 0;
    Pixmap layer_ = 0;
    CardLayer cards_;  // what the layer pixmap holds
    GC gc_ = nullptr;
};

}  // namespace

TEST_F(CardLayerTest, AFreshFrameAndTheFramesAfterItMatchTheReadBackPath) {
    std::vector<Card> cards = dashboard_cards(Rgb{0, 170, 70});
    std::vector<unsigned long> expected = drawn_over_the_window(cards);
    ASSERT_TRUE(drawn_fresh(cards));
    EXPECT_EQ(pixel_differences(pixels(frame_), expected, width), "");
    // What was drawn over a card's rectangle, outline column and row
    // included, is gone once the card is drawn again; what lies elsewhere
    // is the caller's.
    for (const Card& c : cards) paint(0xff00ff, c.x1, c.y1, c.x2 - c.x1 + 1, c.y2 - c.y1 + 1);
    paint(0xff00ff, 0, 0, 1, 1);
    ASSERT_TRUE(drawn_through_the_layer(cards, false));
    std::vector<unsigned long> frame = pixels(frame_);
    EXPECT_EQ(frame[0], 0xff00ffu);
    frame[0] = expected[0];
    EXPECT_EQ(pixel_differences(frame, expected, width), "");
}

// Parts of the frame drawn again, anywhere over the cards (across their
// rims, corners, shadows and the strip), against copying each card's box
// from the layer under the same clip: the same pixels, at scale 1 and 2,
// with the strip changing colour now and then. The GC keeps its foreground
// and its fill style.
TEST_F(CardLayerTest, PartsDrawnAgainMatchCopyingTheCardsFromTheLayer) {
    for (auto cards_in : {dashboard_cards, cards_at_scale_two}) {
        ASSERT_TRUE(drawn_fresh(cards_in(Rgb{0, 170, 70})));
        std::mt19937 random(26);
        auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        const Rgb levels[] = {{0, 170, 70}, {210, 40, 30}, {200, 170, 0}};
        for (int round = 0; round < 40; ++round) {
            SCOPED_TRACE(testing::Message() << "round " << round);
            const std::vector<Card> cards = cards_in(levels[round / 5 % 3]);
            // Now and then the whole frame, as a widget drawn whole gives.
            std::vector<Rect> part;
            if (round % 8 == 7) part.push_back(Rect{0, 0, width, height});
            for (int k = part.empty() ? 1 + below(6) : 0; k > 0; --k)
                part.push_back(Rect{below(width), below(height), 1 + below(480), 1 + below(320)});
            paint(0xff00ff, 0, 0, width, height);
            clip_to(part);
            begin_card_frame(
                cards_, CardFrame{display_, frame_, layer_, gc_, width, height, background}, false);
            for (const Card& c : cards) draw_frame_card(cards_, key_of(c), c.x1, c.y1, &part);
            ASSERT_TRUE(end_card_frame(cards_));
            XGCValues values;
            XGetGCValues(display_, gc_, GCForeground | GCFillStyle, &values);
            EXPECT_EQ(values.foreground, 0xff00ffu);
            EXPECT_EQ(values.fill_style, FillSolid);
            const std::vector<unsigned long> drawn = pixels(frame_);
            XSetClipMask(display_, gc_, None);
            paint(0xff00ff, 0, 0, width, height);
            clip_to(part);
            for (size_t i = 0; i < cards.size(); ++i) {
                const Card& c = cards[i];
                const Rect box = intersection(cards_.cards[i].box,
                                              Rect{c.x1, c.y1, c.x2 - c.x1 + 1, c.y2 - c.y1 + 1});
                XCopyArea(display_, layer_, frame_, gc_, box.x, box.y, box.width, box.height, box.x,
                          box.y);
            }
            XSetClipMask(display_, gc_, None);
            EXPECT_EQ(pixel_differences(drawn, pixels(frame_), width), "");
        }
    }
}

// The level strip turns red, amber, green again: each time the strip and
// the badge's card beneath it are composed again where the strip lies, and
// the frame is what drawing the cards over the window gives.
TEST_F(CardLayerTest, AStripInAnotherColourIsComposedAgainInItsPlace) {
    ASSERT_TRUE(drawn_fresh(dashboard_cards(Rgb{0, 170, 70})));
    for (Rgb level : {Rgb{210, 40, 30}, Rgb{200, 170, 0}, Rgb{0, 170, 70}}) {
        SCOPED_TRACE(testing::Message() << level.red << ", " << level.green << ", " << level.blue);
        const std::vector<Card> cards = dashboard_cards(level);
        EXPECT_TRUE(drawn_through_the_layer(cards, false));
        EXPECT_EQ(pixel_differences(pixels(frame_), drawn_over_the_window(cards), width), "");
    }
}

// A card of another shape, or in another place, would go over the layer's
// other cards in an order no frame drew: the frame starts over.
TEST_F(CardLayerTest, ACardOfAnotherShapeOrPlaceAsksForAFreshFrame) {
    const std::vector<Card> cards = dashboard_cards(Rgb{0, 170, 70});
    for (auto change : {+[](Card& c) { c.x2 += 1; }, +[](Card& c) { c.x1 += 1, c.x2 += 1; },
                        +[](Card& c) { c.radius = 2; }}) {
        ASSERT_TRUE(drawn_fresh(cards));
        std::vector<Card> changed = cards;
        change(changed[1]);
        EXPECT_FALSE(drawn_through_the_layer(changed, false));
        ASSERT_TRUE(drawn_fresh(changed));
        EXPECT_EQ(pixel_differences(pixels(frame_), drawn_over_the_window(changed), width), "");
    }
}

// The dashboard's cards at another size of the window: each panel `more`
// pixels taller, the strip where it was.
std::vector<Card> taller_cards(Rgb level, int more) {
    std::vector<Card> cards = dashboard_cards(level);
    for (size_t i = 0; i < cards.size(); ++i) {
        if (i == 1) continue;
        cards[i].y1 += (i >= 3 ? more : 0) + (i == 5 ? more : 0);
        cards[i].y2 += (i >= 3 ? 2 * more : more);
    }
    return cards;
}

// Sizes one after another (the last panels' shadows cut by the frame's
// edge at some), each drawn fresh and then again whole, which makes the
// tiles of the flat middles: the server then holds as many pixmaps as a
// layer that only ever drew that size, and the frame is right, composed
// from the pieces kept.
TEST_F(CardLayerTest, AFreshCompositionKeepsOnlyWhatItsSizeUses) {
    const Rgb level{0, 170, 70};
    auto pixmaps_held = [&] {
        XSync(display_, False);
        return client_pixmap_count(display_, window_).value_or(-1);
    };
    auto drawn_at = [&](int more) {
        const std::vector<Card> cards = taller_cards(level, more);
        return drawn_fresh(cards) && drawn_through_the_layer(cards, false);
    };
    ASSERT_GE(pixmaps_held(), 0) << "the server has no X-Resource extension";
    ASSERT_TRUE(drawn_at(0));
    for (int more : {4, 12, -6, 4, 9}) {
        SCOPED_TRACE(testing::Message() << more << " pixels taller");
        ASSERT_TRUE(drawn_at(more));
        EXPECT_EQ(pixel_differences(pixels(frame_),
                                    drawn_over_the_window(taller_cards(level, more)), width),
                  "");
        const int after_others = pixmaps_held();
        release_card_layer(display_, cards_);
        ASSERT_TRUE(drawn_at(more));
        EXPECT_EQ(after_others, pixmaps_held());
    }
}

// draw_card knows nothing of a layer: into a frame drawn through one, it
// reads the frame back like any drawable.
TEST_F(CardLayerTest, DrawCardReadsBackEvenIntoAFrameOfTheLayer) {
    std::vector<Card> cards = dashboard_cards(Rgb{200, 170, 0});
    std::vector<unsigned long> expected = drawn_over_the_window(cards);
    ASSERT_TRUE(drawn_fresh(cards));
    // Over the frame as it is, each card is blended once more.
    draw(frame_, {cards[2]});
    EXPECT_NE(pixel_differences(pixels(frame_), expected, width), "");
}
