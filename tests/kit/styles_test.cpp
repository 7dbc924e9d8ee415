// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include "kit/styles.hpp"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "kit/fonts.hpp"
#include "tests/support/captured_stdout.hpp"
#include "tests/support/font_path.hpp"
#include "tests/support/no_cache_variable.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"

namespace {

// Checks how a style registry finds its styles and how add_style fills them. The lookup cases run
// without a display, on registries of hand-made styles whose grey fill is a marker that tells them
// apart. The add_style cases each start a virtual X server, because colours and fonts come from
// it, and most of them capture standard output to compare what is reported. Where the font search
// matters, a font directory is installed on the display before add_style runs.
Style style_named(const std::string& name, int marker) {
    Style style;
    style.name = name;
    style.fill_rgb = Rgb{marker, marker, marker};
    style.valid = true;
    return style;
}

// A match returns that style and leaves default_index alone. A miss returns the style at
// default_index; if that index is out of range and there are styles, the first one is returned and
// the index becomes 0. With no styles at all the result is blank and the index stays as it was.
TEST(LookupStyle, FindsByExactNameElseTheDefaultElseBlank) {
    struct Case {
        std::vector<std::string> names;
        int32_t default_index;
        std::string query;
        int found;  // index of the style returned, -1 for the blank style
        int32_t default_index_after;
    };
    // For example, two styles with index 5 and the query "unknown" give style 0 and index 0, while
    // an empty list with index 3 keeps the 3. "Default" and "dark " match nothing: case and
    // trailing spaces count.
    const Case cases[] = {
        {{}, 0, "", -1, 0},
        {{}, 3, "dark", -1, 3},
        {{"default", "dark"}, 0, "", 0, 0},
        {{"default", "dark"}, 0, "dark", 1, 0},
        {{"default", "dark"}, 0, "Default", 0, 0},
        {{"dark", "default"}, 1, "", 1, 1},
        {{"dark", "default"}, 1, "Default", 1, 1},
        {{"dark", "default"}, 1, "dark", 0, 1},
        {{"dark", "default"}, 1, "dark ", 1, 1},
        {{"default", "dark"}, 5, "unknown", 0, 0},
        {{"default", "dark"}, 2, "", 0, 0},
        {{"default", "dark"}, -1, "", 0, 0},
        {{"default", "dark"}, 5, "dark", 1, 5},  // a match leaves the index alone
        {{"same", "same"}, 1, "same", 0, 1},     // the first of equal names
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.query << "\" with default_index "
                                        << c.default_index << " among " << c.names.size());
        StyleRegistry registry;
        for (size_t i = 0; i < c.names.size(); ++i) {
            // Markers start at 1, so no listed style has the black fill of the blank one, and two
            // styles of the same name still differ.
            registry.styles.push_back(style_named(c.names[i], static_cast<int>(i) + 1));
        }
        registry.default_index = c.default_index;
        // The lookup may write default_index, which is why the index is compared again after it.
        Style style = lookup_style(registry, c.query);
        if (c.found < 0) {
            EXPECT_FALSE(style.valid);
            EXPECT_EQ(style.name, "");
            EXPECT_EQ(style.font, nullptr);
            EXPECT_EQ(style.fill_rgb, (Rgb{0, 0, 0}));
            EXPECT_EQ(style.frame_pixel, 0u);
        } else {
            EXPECT_EQ(style.name, c.names[c.found]);
            EXPECT_EQ(style.fill_rgb, registry.styles[c.found].fill_rgb);
        }
        EXPECT_EQ(registry.default_index, c.default_index_after);
    }
}

// Sets only the display and screen; the window, the GC and the styles keep what StyleRegistry
// gives them.
StyleRegistry registry_on(Display* display) {
    StyleRegistry registry;
    registry.display = display;
    registry.screen = DefaultScreen(display);
    return registry;
}

const std::string style_font = "-misc-fixed-medium-r-normal--13-*";

TEST(AddStyle, AllocatesTheFourColoursAndLoadsTheFont) {
    Xvfb server;
    const NoCacheVariable no_cache(std::nullopt);
    Display* display = server.open();
    StyleRegistry registry = registry_on(display);
    std::string out = captured_stdout([&] {
        registry.add_style("default", {225, 225, 225}, {120, 120, 120}, {60, 61, 62}, {20, 20, 20},
                           style_font);
    });
    EXPECT_EQ(out, "");
    // Guards the reference below, which holds only while nothing more is appended to styles.
    ASSERT_EQ(registry.styles.size(), 1u);
    const Style& style = registry.styles[0];
    EXPECT_EQ(style.name, "default");
    EXPECT_TRUE(style.valid);
    // True-colour pixels show what the server was asked for.
    EXPECT_EQ(style.fill_pixel, 0xe1e1e1u);
    EXPECT_EQ(style.border_pixel, 0x787878u);
    // The three channels differ here, so a swap of red, green and blue would show: 60, 61, 62 are
    // 0x3c, 0x3d, 0x3e from the high byte down.
    EXPECT_EQ(style.frame_pixel, 0x3c3d3eu);
    EXPECT_EQ(style.text_pixel, 0x141414u);
    EXPECT_EQ(style.fill_rgb, (Rgb{225, 225, 225}));
    EXPECT_EQ(style.border_rgb, (Rgb{120, 120, 120}));
    EXPECT_EQ(style.frame_rgb, (Rgb{60, 61, 62}));
    EXPECT_EQ(style.text_rgb, (Rgb{20, 20, 20}));
    ASSERT_NE(style.font, nullptr);
    // Compares pointers, not font contents: loading the same name again on this display must give
    // the very font the style holds.
    EXPECT_EQ(style.font, load_font(display, style_font));
    EXPECT_EQ(style.font->ascent + style.font->descent, 13);
    close_display(display);
}

// The order is the requested name, then "fixed", then "helvetica". An empty name goes straight to
// "fixed", and a fallback that succeeds prints nothing.
TEST(AddStyle, FallsBackToFixedThenHelvetica) {
    struct Case {
        const char* what;
        std::vector<std::string> aliases;
        std::string font_name;
        const char* expected_font;
    };
    const Case cases[] = {
        {"unknown name", {"fixed", "helvetica"}, "no-such-font", "fixed"},
        {"empty name", {"fixed", "helvetica"}, "", "fixed"},
        {"no fixed", {"helvetica"}, "no-such-font", "helvetica"},
        {"the name itself", {"fixed", "helvetica", "mine"}, "mine", "mine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Xvfb server;
        const NoCacheVariable no_cache(std::nullopt);
        Display* display = server.open();
        // Each alias names a font of its own, so the chosen one shows.
        const std::string fonts[] = {
            "-misc-fixed-bold-r-normal--13-120-75-75-c-70-iso8859-1",
            "-misc-fixed-bold-r-normal--14-130-75-75-c-70-iso8859-1",
            "-misc-fixed-bold-r-normal--15-140-75-75-c-90-iso8859-1",
        };
        FontDirectory directory;
        // Pairs alias i with font i, so fonts needs at least as many entries as the longest alias
        // list, now three.
        for (size_t i = 0; i < c.aliases.size(); ++i) {
            directory.add_font(display, fonts[i]);
            directory.add_alias(c.aliases[i], fonts[i]);
        }
        // Must come before add_style, whose font search sees only what the display offers at that
        // moment.
        directory.install(display);
        StyleRegistry registry = registry_on(display);
        std::string out = captured_stdout([&] {
            registry.add_style("s", {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, c.font_name);
        });
        EXPECT_EQ(out, "");
        ASSERT_EQ(registry.styles.size(), 1u);
        // With "fixed" missing and "helvetica" as the only alias, for instance, both sides must be
        // the font behind "helvetica".
        EXPECT_EQ(registry.styles[0].font, load_font(display, c.expected_font));
        close_display(display);
    }
}

// The message lists the names in the order tried and leaves out an empty one. "100% odd" must
// appear unchanged, so the name cannot be used as a printf format.
TEST(AddStyle, WithoutAnyFontReportsAndDropsTheStyle) {
    struct Case {
        std::string font_name;
        std::string line;
    };
    const Case cases[] = {
        {style_font,
         "Failed to load any font (tried: -misc-fixed-medium-r-normal--13-*, fixed, helvetica)\n"},
        {"", "Failed to load any font (tried: fixed, helvetica)\n"},
        {"100% odd", "Failed to load any font (tried: 100% odd, fixed, helvetica)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font_name);
        Xvfb server;
        Display* display = server.open();
        // A directory without fonts or aliases makes even the two fallbacks fail.
        FontDirectory empty;
        empty.install(display);
        StyleRegistry registry = registry_on(display);
        std::string out = captured_stdout([&] {
            registry.add_style("s", {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, c.font_name);
        });
        EXPECT_EQ(out, c.line);
        EXPECT_TRUE(registry.styles.empty());
        // The dropped style was the only one, so there is no default to fall back on and the
        // lookup gives the blank style.
        EXPECT_FALSE(lookup_style(registry, "s").valid);
        close_display(display);
    }
}

// add_style neither replaces nor rejects a name already present; the later twin stays in the list,
// but a lookup by name does not reach it.
TEST(AddStyle, AppendsEqualNamesAndLookupsFindTheFirst) {
    Xvfb server;
    Display* display = server.open();
    StyleRegistry registry = registry_on(display);
    registry.add_style("twin", {1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, style_font);
    registry.add_style("twin", {2, 2, 2}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, style_font);
    ASSERT_EQ(registry.styles.size(), 2u);
    EXPECT_EQ(lookup_style(registry, "twin").fill_rgb, (Rgb{1, 1, 1}));
    close_display(display);
}

}  // namespace
