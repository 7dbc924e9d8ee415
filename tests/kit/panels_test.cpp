// Panel colours without a server, and panels painted on real servers.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <vector>

#include "kit/card_image.hpp"
#include "kit/cards.hpp"
#include "kit/look.hpp"
#include "kit/panels.hpp"
#include "kit/styles.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"

namespace {

// The valid flag must be set, because the frame colour and the fill of a style without it are not
// used for a card. The font keeps its default.
Style valid_style(Rgb fill, Rgb frame) {
    Style style;
    style.valid = true;
    style.fill_rgb = fill;
    style.frame_rgb = frame;
    return style;
}

// The other values stay at their defaults, so the expected colours and radii below follow from
// those and not from a theme.
Look rounded_look() {
    Look look;
    look.rounded = true;
    return look;
}

// Keeps PANELKIT_ROUNDED as the test found it.
class RoundedVariable {
  public:
    RoundedVariable() {
        const char* value = std::getenv("PANELKIT_ROUNDED");
        // This tells a variable that was unset from one that was set to an empty string, so the
        // destructor can restore either.
        had_value_ = value != nullptr;
        // The value is copied because the pointer from getenv may become invalid once the variable
        // is changed.
        if (had_value_) saved_ = value;
        // Tests start without a veto, whatever the environment held.
        unsetenv("PANELKIT_ROUNDED");
    }
    ~RoundedVariable() {
        if (had_value_) {
            setenv("PANELKIT_ROUNDED", saved_.c_str(), 1);
        } else {
            unsetenv("PANELKIT_ROUNDED");
        }
    }
    void set(const char* value) { setenv("PANELKIT_ROUNDED", value, 1); }

  private:
    bool had_value_ = false;
    std::string saved_;
};

}  // namespace

TEST(PanelCard, ColoursFollowTheFillTheStyleAndTheLook) {
    current_look() = rounded_look();
    const Rgb white{255, 255, 255};
    const Style light = valid_style({246, 248, 250}, {60, 70, 80});
    const Style blank;
    struct Case {
        const char* name;
        // This is a reference, so the styles in the table must outlive it; light and blank are
        // declared before it for that reason.
        const Style& style;
        Rgb fill;
        bool use_style_fill;
        Rgb expect_fill, expect_top, expect_bottom, expect_border;
    };
    // The top moves 7 percent towards white and the bottom 5 percent towards black: 13 gives
    // 29.94, so 30, and 12.35, so 12. The border is the frame colour of a valid style, otherwise a
    // darker fill: 255 gives 199 and 23 gives 18. White cannot get lighter and black cannot get
    // darker, so there one end equals the fill.
    const Case cases[] = {
        {"dark fill, no style",
         blank,
         {13, 17, 23},
         true,
         {13, 17, 23},
         {30, 34, 39},
         {12, 16, 22},
         {10, 13, 18}},
        {"white gives way to the style",
         light,
         white,
         true,
         {246, 248, 250},
         {247, 248, 250},
         {234, 236, 238},
         {60, 70, 80}},
        {"white kept when not allowed",
         light,
         white,
         false,
         white,
         white,
         {242, 242, 242},
         {60, 70, 80}},
        {"white kept without a valid style",
         blank,
         white,
         true,
         white,
         white,
         {242, 242, 242},
         {199, 199, 199}},
        {"only pure white gives way",
         light,
         {255, 255, 254},
         true,
         {255, 255, 254},
         {255, 255, 254},
         {242, 242, 241},
         {60, 70, 80}},
        {"black", blank, {0, 0, 0}, true, {0, 0, 0}, {18, 18, 18}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelCard card = panel_card(c.style, c.fill, c.use_style_fill, 200, 84);
        EXPECT_EQ(card.fill, c.expect_fill);
        EXPECT_EQ(card.top, c.expect_top);
        EXPECT_EQ(card.bottom, c.expect_bottom);
        EXPECT_EQ(card.border, c.expect_border);
    }
}

TEST(PanelCard, RadiusComesFromTheSizeAndTheStyleFont) {
    current_look() = rounded_look();
    // The fonts are filled in by hand, so no server is needed. Their height is ascent plus
    // descent, 13 and 20.
    XFontStruct font13{};
    font13.ascent = 11;
    font13.descent = 2;
    XFontStruct font20{};
    font20.ascent = 16;
    font20.descent = 4;
    struct Case {
        XFontStruct* font;
        int width, height, radius;
    };
    // The font of 20 shows that the height is used: 20 x 0.5 gives 10, where the base of 16 would
    // give 8. The font of 13 and a null font both fall back to that base.
    const Case cases[] = {
        {&font13, 640, 300, 18}, {nullptr, 320, 84, 18}, {nullptr, 200, 84, 8},
        {&font13, 200, 84, 8},   {&font20, 100, 30, 10}, {nullptr, 10, 6, 3},
    };
    for (const Case& c : cases) {
        Style style = valid_style({1, 2, 3}, {4, 5, 6});
        style.font = c.font;
        EXPECT_EQ(panel_card(style, {13, 17, 23}, true, c.width, c.height).radius, c.radius)
            << c.width << " x " << c.height;
    }
}

namespace {

// A white window on its own server, with the default GC's foreground set
// to a colour no card uses.
class PanelWindow {
  public:
    explicit PanelWindow(Xvfb::Screen screen = {}) : server_(screen) {
        display_ = server_.open();
        int number = DefaultScreen(display_);
        // The window has no border and is 320 x 200, the same size that plain_rectangle_at reads
        // back.
        window_ = XCreateSimpleWindow(display_, RootWindow(display_, number), 0, 0, 320, 200, 0,
                                      BlackPixel(display_, number), WhitePixel(display_, number));
        // XGetImage fails on a window that is not viewable, so it must be mapped before its pixels
        // are read.
        XMapWindow(display_, window_);
        gc_ = DefaultGC(display_, number);
        XColor colour{};
        colour.red = 0x3300;
        colour.green = 0x6600;
        colour.blue = 0x9900;
        // The server returns the pixel value of the closest colour it can offer, which differs
        // between depths. Keeping that value lets the same check work on 8-, 16- and 24-bit
        // screens.
        XAllocColor(display_, DefaultColormap(display_, number), &colour);
        foreground_ = colour.pixel;
        XSetForeground(display_, gc_, foreground_);
        XSync(display_, False);
    }
    // The connection is closed here, before the members are destroyed, so the server is still
    // there at that moment.
    ~PanelWindow() { XCloseDisplay(display_); }

    // The right and bottom edges are exclusive: 20 to 220 is 200 pixels wide. XSync makes sure
    // that the server has finished drawing before a test reads pixels.
    void draw(const Style& style, Rgb fill, bool card, int x1, int y1, int x2, int y2) {
        draw_panel(display_, window_, gc_, style, fill, card, 1.0, x1, y1, x2, y2, true);
        XSync(display_, False);
    }

    // Whether exactly the rectangle x1..x2-1, y1..y2-1 holds the foreground.
    bool plain_rectangle_at(int x1, int y1, int x2, int y2) const {
        XImage* image = XGetImage(display_, window_, 0, 0, 320, 200, AllPlanes, ZPixmap);
        if (image == nullptr) return false;
        bool plain = true;
        for (int y = 0; y < 200 && plain; ++y) {
            for (int x = 0; x < 320 && plain; ++x) {
                bool inside = x >= x1 && x < x2 && y >= y1 && y < y2;
                // Both sides are truth values, so a pixel passes if it has the foreground inside
                // the rectangle or lacks it outside. A missing pixel and a stray one both fail,
                // and the loops stop at the first.
                plain = (XGetPixel(image, x, y) == foreground_) == inside;
            }
        }
        XDestroyImage(image);
        return plain;
    }

    Display* display() const { return display_; }
    Window window() const { return window_; }

  private:
    // The server is declared first, so it is built before and destroyed after the other members.
    Xvfb server_;
    Display* display_ = nullptr;
    Window window_ = 0;
    GC gc_ = nullptr;
    unsigned long foreground_ = 0;
};

class Panels : public ::testing::Test {
  protected:
    // The look, the card cache and panel_was_card are shared by the process, so a test has to
    // start from known values; a card left in the cache would upset the tests that count entries.
    void SetUp() override {
        current_look() = rounded_look();
        card_cache().clear();
        panel_was_card = false;
    }
    void TearDown() override { current_look() = Look{}; }
    // As a member it clears the variable before SetUp runs and restores it when the fixture is
    // destroyed, also after a failed test.
    RoundedVariable rounded_variable_;
};

}  // namespace

TEST_F(Panels, ARoundedPanelIsACardInTheStylesColours) {
    PanelWindow target;
    Style style = valid_style({246, 248, 250}, {60, 70, 80});
    target.draw(style, {255, 255, 255}, true, 20, 20, 220, 104);
    EXPECT_TRUE(panel_was_card);

    ASSERT_EQ(card_cache().size(), 1u);
    // The rectangle is 200 x 84, a small panel, so the radius is 16 x 0.5 = 8. White has given way
    // to the style's fill, from which the top and bottom colours are derived.
    const CardKey& key = card_cache().begin()->first;
    EXPECT_EQ(key.width, 200);
    EXPECT_EQ(key.height, 84);
    EXPECT_EQ(key.radius, 8);
    EXPECT_EQ(key.top, (Rgb{247, 248, 250}));
    EXPECT_EQ(key.bottom, (Rgb{234, 236, 238}));
    EXPECT_EQ(key.border, (Rgb{60, 70, 80}));
    EXPECT_DOUBLE_EQ(key.shadow_alpha, 0.45);
    EXPECT_EQ(key.backdrop, current_look().backdrop_rgb);
    // The corner is rounded off and the middle takes the gradient, not the
    // caller's foreground.
    EXPECT_EQ(pixel_rgb(target.display(), target.window(), 20, 20), (Rgb{255, 255, 255}));
    // Row 62 is halfway between 20 and 104, so the colour is about the mean of top and bottom: 247
    // and 234 meet near 240, 248 and 236 at 242.
    Rgb middle = pixel_rgb(target.display(), target.window(), 120, 62);
    EXPECT_EQ(middle, (Rgb{240, 242, 244}));
}

TEST_F(Panels, PlainRectanglesWhenNoCardIsWantedOrPossible) {
    struct Case {
        const char* name;
        bool rounded;
        const char* variable;
        bool card;
        int x1, y1, x2, y2;
    };
    // The first four cases refuse the card through the look, the variable or the argument. The
    // last two ask for one, but a side of 2 pixels is too small.
    const Case cases[] = {
        {"rounding off", false, nullptr, true, 20, 20, 220, 104},
        {"vetoed with 0", true, "0", true, 20, 20, 220, 104},
        {"vetoed with off", true, "off", true, 20, 20, 220, 104},
        {"caller wants none", true, nullptr, false, 20, 20, 220, 104},
        {"two pixels wide", true, nullptr, true, 20, 20, 22, 104},
        {"two pixels high", true, nullptr, true, 20, 20, 220, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelWindow target;
        current_look().rounded = c.rounded;
        if (c.variable != nullptr) {
            rounded_variable_.set(c.variable);
        } else {
            // The cases share one fixture, so the veto of an earlier case has to be removed here;
            // otherwise "off" would still decide the later ones.
            unsetenv("PANELKIT_ROUNDED");
        }
        // Setting the flag first proves that draw_panel clears it, instead of merely leaving it
        // untouched.
        panel_was_card = true;
        target.draw(Style{}, {255, 255, 255}, c.card, c.x1, c.y1, c.x2, c.y2);
        EXPECT_FALSE(panel_was_card);
        EXPECT_TRUE(target.plain_rectangle_at(c.x1, c.y1, c.x2, c.y2));
    }
    // The cache is still empty after the whole table, so no card was even prepared and then
    // discarded.
    EXPECT_TRUE(card_cache().empty());
}

TEST_F(Panels, VetoWordsAreExact) {
    // None of these is exactly "0" or "off", so the card is still drawn. The default style is not
    // a valid one, which does not prevent a card either.
    for (const char* value : {"OFF", "false", "no", "", "0 "}) {
        SCOPED_TRACE(testing::Message() << '"' << value << '"');
        PanelWindow target;
        rounded_variable_.set(value);
        target.draw(Style{}, {13, 17, 23}, true, 20, 20, 220, 104);
        EXPECT_TRUE(panel_was_card);
    }
}

TEST_F(Panels, AScreenWithoutTrueColourGetsPlainRectangles) {
    for (int depth : {16, 8}) {
        SCOPED_TRACE(testing::Message() << "depth " << depth);
        PanelWindow target({640, 480, depth});
        // Rounding, style and size would all allow a card, so the depth alone rules it out. The
        // rectangle then holds the foreground the caller set in the GC, not the style's fill.
        target.draw(valid_style({246, 248, 250}, {60, 70, 80}), {255, 255, 255}, true, 20, 20, 220,
                    104);
        EXPECT_FALSE(panel_was_card);
        EXPECT_TRUE(target.plain_rectangle_at(20, 20, 220, 104));
    }
}
