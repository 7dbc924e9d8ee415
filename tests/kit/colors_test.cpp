// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include "kit/colors.hpp"

#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/fonts.hpp"
#include "tests/support/no_cache_variable.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"

namespace {

// Requests that body sends on the connection, from its sequence numbers.
unsigned long requests_during(Display* display, const std::function<void()>& body) {
    // Xlib numbers the requests of a connection in sequence, so the difference is the number sent
    // by body, whether or not they wait for a reply. Requests on other connections do not count.
    unsigned long before = NextRequest(display);
    body();
    return NextRequest(display) - before;
}

TEST(MixRgb, InterpolatesAndRoundsHalvesAwayFromZero) {
    struct Case {
        Rgb from, to;
        double t;
        Rgb mixed;
    };
    // Each channel is from + (to - from) * t, then rounded. At 0.22 the second case gives 7.8,
    // 15.6 and 23.4, hence 8, 16 and 23. At 1.5 the sixth gives 100 + 150 = 250, 100 - 150 = -50
    // and 100 + 75 = 175.
    const Case cases[] = {
        {{0, 0, 0}, {255, 255, 255}, 0.5, {128, 128, 128}},
        {{10, 20, 30}, {0, 0, 0}, 0.22, {8, 16, 23}},
        {{10, 20, 30}, {200, 100, 50}, 0.0, {10, 20, 30}},
        {{10, 20, 30}, {200, 100, 50}, 1.0, {200, 100, 50}},
        {{0, 0, 0}, {-255, -1, -3}, 0.5, {-128, -1, -2}},        // -127.5, -0.5, -1.5
        {{100, 100, 100}, {200, 0, 150}, 1.5, {250, -50, 175}},  // extrapolates unclamped
        {{100, 100, 100}, {200, 0, 150}, -1.0, {0, 200, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t = " << c.t << " towards (" << c.to.red << ", "
                                        << c.to.green << ", " << c.to.blue << ")");
        EXPECT_EQ(mix_rgb(c.from, c.to, c.t), c.mixed);
    }
}

class ColorCacheTest : public testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so each one gets a server of its own.
    Xvfb server;
};

// On a true-colour screen a pixel is worked out, never asked for; with the
// cache off it is asked for every time.
TEST_F(ColorCacheTest, NoRoundTripForATrueColourPixel) {
    const Rgb colours[] = {{255, 128, 1}, {0, 0, 0}, {12, 34, 56}};
    const unsigned long expected[] = {0xff8001u, 0u, 0x0c2238u};
    for (bool caching : {true, false}) {
        SCOPED_TRACE(caching ? "cache on" : "cache off");
        // The variable has to be in place before the first colour of the connection is asked for,
        // since that is when it is read.
        const NoCacheVariable no_cache(caching ? std::nullopt : std::optional<std::string>("1"));
        Display* display = server.open();
        // The second pass repeats the colours: with the cache off each of them must cost a request
        // again.
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t i = 0; i < std::size(colours); ++i) {
                // Starts at a value that is not among the expected ones, so a pixel left unset is
                // noticed.
                unsigned long pixel = 1;
                EXPECT_EQ(
                    requests_during(display, [&] { pixel = alloc_rgb(display, 0, colours[i]); }),
                    caching ? 0u : 1u);
                EXPECT_EQ(pixel, expected[i]);
            }
        }
        close_display(display);
    }
}

// Where every colour takes a cell of the colormap, each is asked for once.
TEST(ColorCellScreen, OneRoundTripPerDistinctColour) {
    Xvfb server(Xvfb::Screen{64, 64, 8, 1});
    const NoCacheVariable no_cache(std::nullopt);
    Display* display = server.open();
    const Rgb colours[] = {{255, 128, 1}, {0, 0, 0}, {12, 34, 56}};
    std::vector<unsigned long> pixels;
    // Three different colours, none seen before on this connection, so each one costs a request.
    for (const Rgb& colour : colours) {
        EXPECT_EQ(
            requests_during(display, [&] { pixels.push_back(alloc_rgb(display, 0, colour)); }), 1u);
    }
    // The repeats must come from memory and give the very cells the server granted the first time.
    for (size_t i = 0; i < std::size(colours); ++i) {
        unsigned long again = 0;
        EXPECT_EQ(requests_during(display, [&] { again = alloc_rgb(display, 0, colours[i]); }), 0u);
        EXPECT_EQ(again, pixels[i]);
    }
    close_display(display);
}

TEST_F(ColorCacheTest, OnlyTheLowEightBitsOfAComponentCount) {
    const NoCacheVariable no_cache(std::nullopt);
    Display* display = server.open();
    unsigned long green = alloc_color(display, 0, 0, 255, 0);
    EXPECT_EQ(green, 0x00ff00u);
    unsigned long same = 1;
    // Modulo 256, the components 256, -1 and 512 are 0, 255 and 0, the same green as above.
    EXPECT_EQ(requests_during(display, [&] { same = alloc_color(display, 0, 256, -1, 512); }), 0u);
    EXPECT_EQ(same, green);
    // 263 keeps only its low byte, 7, and is not limited to 255.
    EXPECT_EQ(alloc_color(display, 0, 256 + 7, 0, 0), 0x070000u);
    EXPECT_EQ(requests_during(display, [&] { alloc_color(display, 0, 7, 0, 0); }), 0u);
    close_display(display);
}

TEST(ColorCellScreen, EachConnectionHasItsOwnEntries) {
    Xvfb server(Xvfb::Screen{64, 64, 8, 1});
    const NoCacheVariable no_cache(std::nullopt);
    Display* first = server.open();
    Display* second = server.open();
    EXPECT_EQ(requests_during(first, [&] { alloc_color(first, 0, 1, 2, 3); }), 1u);
    // The first connection already holds this colour, yet the second must ask the server itself.
    // Both stay open together, so neither can take over the other's entries.
    EXPECT_EQ(requests_during(second, [&] { alloc_color(second, 0, 1, 2, 3); }), 1u);
    EXPECT_EQ(requests_during(first, [&] { alloc_color(first, 0, 1, 2, 3); }), 0u);
    EXPECT_EQ(requests_during(second, [&] { alloc_color(second, 0, 1, 2, 3); }), 0u);
    close_display(second);
    close_display(first);
}

TEST(ColorCellScreen, EachScreenHasItsOwnEntries) {
    Xvfb server(Xvfb::Screen{640, 480, 8, 2});
    const NoCacheVariable no_cache(std::nullopt);
    Display* display = server.open();
    ASSERT_EQ(ScreenCount(display), 2);
    EXPECT_EQ(requests_during(display, [&] { alloc_color(display, 0, 1, 2, 3); }), 1u);
    // The same colour on screen 1 costs a request of its own, because a pixel from screen 0 means
    // nothing in another screen's colormap.
    EXPECT_EQ(requests_during(display, [&] { alloc_color(display, 1, 1, 2, 3); }), 1u);
    EXPECT_EQ(requests_during(display, [&] { alloc_color(display, 0, 1, 2, 3); }), 0u);
    EXPECT_EQ(requests_during(display, [&] { alloc_color(display, 1, 1, 2, 3); }), 0u);
    close_display(display);
}

TEST_F(ColorCacheTest, OnlyExactOneOrOnTurnsTheCacheOff) {
    struct Case {
        std::optional<std::string> value;
        bool off;
    };
    // The whole string has to match, with case and blanks counting: "ON" and "1 " leave the cache
    // on, as an empty value does.
    const Case cases[] = {
        {"1", true},   {"on", true},  {std::nullopt, false}, {"", false},
        {"ON", false}, {"On", false}, {"yes", false},        {"true", false},
        {"1 ", false}, {" 1", false}, {"0", false},          {"off", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? "\"" + *c.value + "\"" : "unset");
        const NoCacheVariable no_cache(c.value);
        Display* display = server.open();
        // This first call settles the setting and, with the cache on, stores the colour; the
        // repeat below then shows which way it went.
        alloc_color(display, 0, 9, 8, 7);
        EXPECT_EQ(requests_during(display, [&] { alloc_color(display, 0, 9, 8, 7); }),
                  c.off ? 1u : 0u);
        EXPECT_EQ(cache_disabled(), c.off);
        close_display(display);
    }
}

TEST_F(ColorCacheTest, TheSettingIsReadOnceByTheFirstColourOrFontLoad) {
    struct Case {
        const char* what;
        std::function<void(Display*)> first_call;
        bool off;
    };
    // The last field tells whether the cache ends up off although the variable is set only after
    // the first call.
    const Case cases[] = {
        // Settled by the colour with the variable unset, then set: stays on.
        {"colour first", [](Display* d) { alloc_color(d, 0, 1, 1, 1); }, false},
        {"font first", [](Display* d) { load_font(d, "fixed"); }, false},
        // An empty font name is no load and leaves the setting unread.
        {"empty font name first", [](Display* d) { load_font(d, ""); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NoCacheVariable no_cache(std::nullopt);
        Display* display = server.open();
        c.first_call(display);
        // Set too late for the first two cases, whose first call has already read the variable. In
        // the third it is still unread, so the next colour finds the 1 and the cache is off.
        setenv("PANELKIT_NO_CACHE", "1", 1);
        alloc_color(display, 0, 40, 50, 60);
        EXPECT_EQ(requests_during(display, [&] { alloc_color(display, 0, 40, 50, 60); }),
                  c.off ? 1u : 0u);
        close_display(display);
    }
}

// Colours asked for in turn on a 24-bit and a 16-bit server, each many
// times: every answer is the pixel of the display it was asked on, never
// one remembered for the other.
TEST(ColorCacheDisplays, EachDisplayKeepsItsOwnPixels) {
    Xvfb deep(Xvfb::Screen{64, 64, 24, 1});
    Xvfb shallow(Xvfb::Screen{64, 64, 16, 1});
    const NoCacheVariable no_cache(std::nullopt);
    Display* displays[] = {deep.open(), shallow.open()};
    std::vector<Rgb> colours;
    // The components depend only on c modulo 256, so the list repeats after 256 entries and
    // remembered colours are asked for again within a single pass.
    for (int c = 0; c < 600; ++c) colours.push_back(Rgb{c * 37 % 256, c * 11 % 256, c % 256});
    // Asks the server directly, past the cache, to get the true pixel. Xlib wants 16-bit
    // components, hence the shift by 8. The check is an EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    auto server_pixel = [](Display* display, const Rgb& rgb) {
        XColor color{};
        color.red = static_cast<unsigned short>(rgb.red << 8);
        color.green = static_cast<unsigned short>(rgb.green << 8);
        color.blue = static_cast<unsigned short>(rgb.blue << 8);
        color.flags = DoRed | DoGreen | DoBlue;
        EXPECT_TRUE(XAllocColor(display, DefaultColormap(display, 0), &color));
        return color.pixel;
    };
    int wrong = 0;
    for (int pass = 0; pass < 3; ++pass) {
        for (const Rgb& colour : colours) {
            for (Display* display : displays) {
                // The counter moves only on a mismatch, since && stops earlier otherwise. Every
                // mismatch is counted, but only the first five are reported.
                if (alloc_rgb(display, 0, colour) != server_pixel(display, colour) && wrong++ < 5)
                    ADD_FAILURE() << "pass " << pass << ", colour " << colour.red << " "
                                  << colour.green << " " << colour.blue << ", depth "
                                  << DefaultDepth(display, 0);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    for (Display* display : displays) close_display(display);
}

// Every component the widgets can ask for (x 256) and the window's
// background (x 257), on screens of 8, 5-6 and 10 bits per channel: the
// pixel worked out from the visual is the one the server gives.
TEST(TrueColourPixel, IsTheOneTheServerAllocates) {
    for (int depth : {24, 16, 30}) {
        SCOPED_TRACE(testing::Message() << "depth " << depth);
        Xvfb server(Xvfb::Screen{64, 64, depth, 1});
        Display* display = server.open();
        const Visual* visual = DefaultVisual(display, 0);
        // The masks in the format below describe a pixel only on a true-colour visual, so another
        // class ends the test here.
        ASSERT_EQ(visual->c_class, TrueColor);
        const TrueColourFormat format{visual->red_mask, visual->green_mask, visual->blue_mask,
                                      visual->bits_per_rgb, DefaultDepth(display, 0)};
        int differing = 0;
        for (int c = 0; c < 256; ++c) {
            for (int scale : {256, 257}) {
                // 255 * 257 = 65535 is the largest value, so the product always fits into 16 bits.
                const auto red = static_cast<unsigned short>(c * scale);
                // The three channels follow different courses, so mixing up two masks does not go
                // unnoticed.
                const auto green = static_cast<unsigned short>((255 - c) * scale);
                const auto blue = static_cast<unsigned short>((c * 7 % 256) * scale);
                // The server writes the colour it found back into the request.
                XColor color{};
                color.red = red;
                color.green = green;
                color.blue = blue;
                color.flags = DoRed | DoGreen | DoBlue;
                ASSERT_TRUE(XAllocColor(display, DefaultColormap(display, 0), &color));
                // Computed from the components as requested, not from color, which the call above
                // has overwritten.
                unsigned long computed = true_colour_pixel(format, red, green, blue);
                if (computed != color.pixel && differing++ < 5)
                    ADD_FAILURE() << "component " << c << " x " << scale << ": server " << std::hex
                                  << color.pixel << ", computed " << computed;
            }
        }
        EXPECT_EQ(differing, 0);
        XCloseDisplay(display);
    }
}

// Takes every free cell of the default colormap for writing.
std::vector<unsigned long> fill_colormap(Display* display) {
    std::vector<unsigned long> cells;
    unsigned long cell;
    // Takes one cell at a time until the server refuses. Cells allocated this way are private and
    // writable, so no other client can be given a share in them.
    while (XAllocColorCells(display, DefaultColormap(display, 0), False, nullptr, 0, &cell, 1)) {
        cells.push_back(cell);
    }
    return cells;
}

TEST(ColorAllocation, FailureYieldsBlackAndIsRetried) {
    Xvfb server(Xvfb::Screen{320, 240, 8});
    const NoCacheVariable no_cache(std::nullopt);
    Display* display = server.open();
    ASSERT_EQ(DefaultVisual(display, 0)->c_class, PseudoColor);
    // The cells are held by a second client, so the connection under test starts with no colours
    // of its own.
    Display* hog = server.open();
    std::vector<unsigned long> cells = fill_colormap(hog);
    ASSERT_FALSE(cells.empty());
    unsigned long black = BlackPixel(display, 0);
    // Both attempts must cost a request: had the failure been remembered, the second would send
    // none.
    for (int attempt = 0; attempt < 2; ++attempt) {
        unsigned long pixel = 1;
        EXPECT_EQ(requests_during(display, [&] { pixel = alloc_color(display, 0, 200, 10, 10); }),
                  1u);
        EXPECT_EQ(pixel, black);
    }
    XFreeColors(hog, DefaultColormap(hog, 0), &cells.back(), 1, 0);
    // Requests of two connections have no order between them. Without this round trip the next
    // allocation could reach the server before the cell is free.
    XSync(hog, False);
    unsigned long granted = alloc_color(display, 0, 200, 10, 10);
    // Just one cell was released, so it is the one the server has to grant. From then on the
    // success is remembered.
    EXPECT_EQ(granted, cells.back());
    EXPECT_EQ(requests_during(display, [&] { alloc_color(display, 0, 200, 10, 10); }), 0u);
    close_display(hog);
    close_display(display);
}

// Where each colour takes a cell, the program takes at most 64 and gives
// the nearest held one beyond, so that other clients keep theirs and no
// colour fails to black.
TEST(ColorAllocation, ACellScreenKeepsCellsForOthers) {
    Xvfb server(Xvfb::Screen{320, 240, 8});
    const NoCacheVariable no_cache(std::nullopt);
    Display* display = server.open();
    ASSERT_EQ(DefaultVisual(display, 0)->c_class, PseudoColor);
    const unsigned long black = BlackPixel(display, 0);
    std::set<unsigned long> taken;
    for (int i = 1; i <= 400; ++i) {
        // Blue runs from 1 to 255 and is never 0, so no colour asked for is black itself. All 400
        // are different: red and green repeat after 256 steps, blue after 255.
        unsigned long pixel = alloc_color(display, 0, (i * 53) % 256, (i * 97) % 256, i % 255 + 1);
        EXPECT_NE(pixel, black) << "colour " << i;
        // The set keeps each pixel once, so its size is the number of cells in use, not the number
        // of colours answered.
        taken.insert(pixel);
    }
    EXPECT_LE(taken.size(), 64u);
    // The first connection stays open and keeps its cells while the second asks, so the count
    // shows what is really left for another client.
    Display* other = server.open();
    const int granted = colours_still_granted(other, 0, 50);
    EXPECT_EQ(granted, 50);
    close_display(other);
    close_display(display);
}

}  // namespace
