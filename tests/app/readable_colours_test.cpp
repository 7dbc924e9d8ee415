// PANELKIT_CONTRAST=high, read back from the server in every look: every
// text reads at 4.5 : 1 against the surface under it, the track and the
// level strip at 3 : 1, the levels stay apart under every colour vision,
// the strip's length shows the level, and the frames composed by the redraw
// are still the frames drawn straight into the window.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <stdlib.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "kit/colors.hpp"
#include "kit/contrast.hpp"
#include "kit/look.hpp"
#include "kit/theme_colors.hpp"
#include "options/contrast.hpp"
#include "options/render_mode.hpp"
#include "options/themes.hpp"
#include "tests/support/colour_difference.hpp"
#include "tests/support/dashboard_scene.hpp"
#include "tests/support/process.hpp"
#include "tests/support/selected_look.hpp"
#include "tests/support/wait.hpp"
#include "tests/support/whole_widget.hpp"
#include "tests/support/window_image.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"
#include "widgets/dashboard_layout.hpp"
#include "widgets/load_badge.hpp"
#include "widgets/usage_bar_layout.hpp"

using namespace std::chrono_literals;

namespace {

constexpr int width = 1024;
constexpr int height = 768;

struct RgbLess {
    bool operator()(const Rgb& a, const Rgb& b) const {
        return std::tie(a.red, a.green, a.blue) < std::tie(b.red, b.green, b.blue);
    }
};
using Colours = std::set<Rgb, RgbLess>;

std::string shown(Rgb c) {
    std::ostringstream out;
    out << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
    return out.str();
}

// What a look draws that is neither text nor a mark that carries meaning:
// outlines, grid and centre lines. Without a theme, the widgets' own greys
// and the style's outline.
Colours decorations(const Theme* theme) {
    if (theme == nullptr) return {{225, 225, 225}, {150, 150, 150}, {60, 60, 60}};
    return {to_rgb(theme->border), to_rgb(theme->muted)};
}

// The colours of the bar's filled part at the scene's value, a gradient
// through the levels along the bar.
Colours bar_gradient(double value) {
    Colours colours;
    for (const BarSegment& segment : usage_bar_segments(Rect{0, 0, 480, 10}, value, 100))
        colours.insert(segment.rgb);
    return colours;
}

// The worst ratio met among some pixels, and where.
struct Worst {
    double ratio = 21.0;
    int pixels = 0;
    std::string where;

    void take(double r, int x, int y, Rgb ink, Rgb surface) {
        ++pixels;
        if (r >= ratio) return;
        ratio = r;
        where = shown(ink) + " on " + shown(surface) + " at (" + std::to_string(x) + ", " +
                std::to_string(y) + ")";
    }
};

// What one frame measures in one widget.
struct WidgetMeasure {
    Worst text;  // texts and level marks
    Worst mark;  // the gauge's track, the bar's empty and filled parts
    Colours inks;
};

// The colours a widget's panel takes from its top to its bottom: its fill
// at both ends of a card's gradient (one colour for a plain panel), give or
// take the rounding of a row.
struct PanelRange {
    Rgb low, high;

    bool holds(Rgb c) const {
        return c.red >= low.red && c.red <= high.red && c.green >= low.green &&
               c.green <= high.green && c.blue >= low.blue && c.blue <= high.blue;
    }
};

PanelRange panel_range(const Theme* theme, bool square, bool badge) {
    const Rgb white{255, 255, 255};
    // Without a theme every panel is plain and white.
    if (theme == nullptr) return PanelRange{white, white};
    Rgb fill = to_rgb(badge ? theme->panel : theme->background);
    if (square) return PanelRange{fill, fill};
    // A white panel gives way to the style's fill, the theme's panel.
    if (fill == white) fill = to_rgb(theme->panel);
    const Look look;
    const Rgb top = mix_rgb(fill, white, look.top_lighten);
    const Rgb bottom = mix_rgb(fill, Rgb{0, 0, 0}, look.bottom_darken);
    return PanelRange{{bottom.red - 1, bottom.green - 1, bottom.blue - 1},
                      {top.red + 1, top.green + 1, top.blue + 1}};
}

// A row's surface: the commonest colour of the panel's among the row's
// pixels inside the widget.
Rgb row_surface(const WindowImage& image, const WidgetRect& rect, int y, const PanelRange& panel) {
    std::map<Rgb, int, RgbLess> counts;
    for (int x = rect.x1 + 3; x < rect.x2 - 3; ++x) {
        const Rgb c = image.at(x, y);
        if (panel.holds(c)) ++counts[c];
    }
    Rgb commonest{-1, -1, -1};
    int most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most) std::tie(commonest, most) = std::tie(colour, count);
    return commonest;
}

// Every pixel of the widget's inside that differs from its row's surface,
// measured against it; the card's rounded edge and, in the badge, the
// level strip's columns are left out.
WidgetMeasure measure_widget(const WindowImage& image, const WidgetRect& rect, bool badge,
                             const PanelRange& panel, const Colours& passed_over,
                             const Colours& marks) {
    WidgetMeasure measure;
    const int left = badge ? rect.x1 + 16 : rect.x1 + 3;
    for (int y = rect.y1 + 3; y < rect.y2 - 3; ++y) {
        const Rgb surface = row_surface(image, rect, y, panel);
        for (int x = left; x < rect.x2 - 3; ++x) {
            if (!rounded_rect_contains(rect.x1 + 3, rect.y1 + 3, rect.x2 - 3, rect.y2 - 3, 20, x,
                                       y))
                continue;
            const Rgb ink = image.at(x, y);
            if (panel.holds(ink)) continue;
            if (marks.contains(ink)) {
                measure.mark.take(contrast_ratio(ink, surface), x, y, ink, surface);
                continue;
            }
            if (passed_over.contains(ink)) continue;
            measure.text.take(contrast_ratio(ink, surface), x, y, ink, surface);
            measure.inks.insert(ink);
        }
    }
    return measure;
}

// The rows of the badge's level strip (or square bar) that read at 3 : 1
// on the panel beside them, along a column through its middle.
int strip_rows(const WindowImage& image, const WidgetRect& badge, bool square) {
    const int column = square ? badge.x1 + 4 : badge.x1 + 10;
    int rows = 0;
    for (int y = badge.y1 + 1; y < badge.y2; ++y) {
        const Rgb panel = image.at(badge.x1 + 20, y);
        rows += contrast_ratio(image.at(column, y), panel) >= least_mark_contrast;
    }
    return rows;
}

std::string look_name(const Theme* theme) {
    return theme != nullptr ? theme->name : "default look";
}

// The dashboard in the look with the readable colours on, through the
// environment as start-up reads it, with fixed figures: the cores at every
// level, the gauge amber (so its track shows beyond the bands), the bar at
// 63 %.
struct ReadableLook {
    ReadableLook(const Theme* theme, bool square) : selected(theme, square, 1.0, Contrast::high) {
        render_mode() = RenderMode::retained;
    }
    SelectedLook selected;
};

// The look comes first, as the widgets are made in it.
struct ReadableScene : ReadableLook, DashboardScene {
    ReadableScene(Display* connection, const Theme* theme, bool square)
        : ReadableLook(theme, square), DashboardScene(connection, theme, 101, 60) {
        widgets.core_grid.push_samples({20, 60, 90, 35, 75, 97, 5, 55});
        widgets.arc_gauge.value = 75;
        widgets.usage_bar.value = 63;
    }

    void redraw_into(Dashboard& dashboard) {
        redraw(dashboard);
        XSync(display, False);
    }

    void draw_straight() {
        XClearWindow(display, window);
        draw_whole(widgets.load_badge);
        draw_whole(widgets.usage_bar);
        draw_whole(widgets.core_grid);
        draw_whole(widgets.arc_gauge);
        draw_whole(widgets.history_graph);
        XSync(display, False);
    }
};

void check_look(Display* display, const Theme* theme, bool rounding_vetoed) {
    const bool square = theme == nullptr || rounding_vetoed;
    ReadableScene scene(display, theme, rounding_vetoed);
    const ReadablePalette* palette = high_contrast_palette();
    ASSERT_NE(palette, nullptr);
    const Colours passed_over = decorations(theme);
    const Colours track{palette->track};
    Colours bar_marks = bar_gradient(63);
    bar_marks.insert(palette->track);
    Window composed = mapped_window(display, scene.background, width + 16, 0, width, height);
    Dashboard on_composed = scene.dashboard_on(composed);

    const struct {
        double load1;
        int level;
    } loads[] = {{0.3, 0}, {1.0, 1}, {2.0, 2}};
    for (const auto& load : loads) {
        SCOPED_TRACE(testing::Message() << look_name(theme) << ", load " << load.load1);
        scene.set_load(load.load1);
        scene.draw_straight();
        scene.redraw_into(on_composed);
        EXPECT_EQ(pixel_differences(pixel_values(display, scene.window, width, height),
                                    pixel_values(display, composed, width, height), width),
                  "")
            << "composed against straight";

        const WindowImage image(display, scene.window, width, height);
        const WidgetRect rects[] = {load_badge_needs.place, usage_bar_needs.place,
                                    core_grid_needs.place, arc_gauge_needs.place,
                                    history_graph_needs.place};
        const char* names[] = {"badge", "bar", "grid", "gauge", "graph"};
        for (size_t i = 0; i < std::size(rects); ++i) {
            const bool is_bar = i == 1;
            const WidgetMeasure m =
                measure_widget(image, rects[i], i == 0, panel_range(theme, square, i == 0),
                               passed_over, is_bar ? bar_marks : track);
            EXPECT_GT(m.text.pixels, 100) << names[i];
            EXPECT_GE(m.text.ratio, least_text_contrast) << names[i] << ": " << m.text.where;
            if (is_bar || i == 3) {
                EXPECT_GT(m.mark.pixels, 100) << names[i];
                EXPECT_GE(m.mark.ratio, least_mark_contrast) << names[i] << ": " << m.mark.where;
            }
            if (i == 2) {
                // The grid shows all three levels; besides them only the title's text.
                Colours levels = m.inks;
                levels.erase(palette->text);
                std::string listed;
                for (const Rgb& c : levels) listed += shown(c) + " ";
                ASSERT_EQ(levels.size(), 3u) << listed;
                // They are the palette's, whose bounds under every colour
                // vision the kit's tests hold; in normal vision they stay
                // least_level_difference apart as drawn.
                EXPECT_EQ(levels,
                          (Colours{palette->levels.ok, palette->levels.warn, palette->levels.crit}))
                    << listed;
                const std::vector<Rgb> seen(levels.begin(), levels.end());
                for (size_t a = 0; a < 3; ++a)
                    for (size_t b = a + 1; b < 3; ++b)
                        EXPECT_GE(ciede2000(lab_of(seen[a]), lab_of(seen[b])),
                                  least_level_difference)
                            << shown(seen[a]) << " and " << shown(seen[b]);
            }
        }

        // The strip's length shows the level: a third of it for each.
        const WidgetRect& badge = load_badge_needs.place;
        const int full = square ? badge.y2 - badge.y1 : badge.y2 - badge.y1 - 28;
        const int expected = full * (load.level + 1) / 3;
        EXPECT_NEAR(strip_rows(image, badge, square), expected, 3);

        // The fixed grey of secondary texts is gone wherever a theme gives one.
        if (theme != nullptr) {
            EXPECT_EQ(image.count({100, 100, 100}, 0, 0, width, height), 0);
        }
    }
}

Xvfb& wide_server() {
    static Xvfb server(Xvfb::Screen{2 * width + 16, height, 24, 1});
    return server;
}

class ReadableColours : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(ReadableColours, EveryTextAndMarkReadsAndTheLevelsStayApart) {
    // A name, or a name and ":square" for PANELKIT_ROUNDED=off.
    const std::string param = GetParam();
    const bool rounding_vetoed = param.ends_with(":square");
    const std::string name = param.substr(0, param.find(':'));
    const Theme* theme = name == "default" ? nullptr : find_theme(name);
    ASSERT_TRUE(theme != nullptr || name == "default");
    Xvfb& server = wide_server();
    Display* display = server.open();
    check_look(display, theme, rounding_vetoed);
    close_display(display);
}

INSTANTIATE_TEST_SUITE_P(EveryLook, ReadableColours,
                         ::testing::Values("default", "github-dark", "one-dark", "dracula",
                                           "monokai", "tokyo-night", "catppuccin-mocha", "nord",
                                           "solarized-dark", "gruvbox-dark", "github-light",
                                           "catppuccin-latte", "solarized-light",
                                           "github-dark:square", "github-light:square"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-' || c == ':') c = '_';
                             return name;
                         });

// The program itself reads the variable: "high" draws the theme's readable
// secondary colour where the fixed grey was, and a word it does not know is
// reported and leaves the grey in place. The contrast resource stands in
// for the variable only when the environment leaves it unset, and --contrast
// wins over both.
TEST(ReadableColours, TheProgramReadsPanelkitContrast) {
    const Theme* nord = find_theme("nord");
    const Rgb readable_grey = readable_palette(nord).secondary;
    struct Case {
        std::optional<std::string> value;
        const char* resource;  // a -xrm line, or null
        const char* option;    // the value of --contrast, or null
        bool readable;
        const char* message;
    };
    const Case cases[] = {
        {std::nullopt, nullptr, nullptr, false, ""},
        {"high", nullptr, nullptr, true, ""},
        {"loud", nullptr, nullptr, false,
         "cpu-dashboard: ignoring PANELKIT_CONTRAST 'loud' (want high|normal)\n"},
        {std::nullopt, "cpu-dashboard*contrast: high", nullptr, true, ""},
        {"normal", "cpu-dashboard*contrast: high", nullptr, false, ""},
        {std::nullopt, nullptr, "high", true, ""},
        {"normal", "cpu-dashboard*contrast: normal", "high", true, ""},
        {"loud", nullptr, "high", true, ""},
        {"high", nullptr, "normal", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.value_or("unset") + ", " + (c.resource ? c.resource : "no resource") +
                     ", --contrast " + (c.option ? c.option : "not given"));
        Xvfb server;
        Display* display = server.open();
        std::vector<std::string> arguments{"--theme=nord"};
        if (c.resource != nullptr) arguments.insert(arguments.end(), {"-xrm", c.resource});
        if (c.option != nullptr) arguments.insert(arguments.end(), {"--contrast", c.option});
        DashboardProcess dashboard(arguments, {{"DISPLAY", server.display_name()},
                                               {"PANELKIT_THEME", std::nullopt},
                                               {"PANELKIT_ROUNDED", std::nullopt},
                                               {"PANELKIT_CONTRAST", c.value}});
        Window window = wait_for_window(display, "CPU Dashboard - monitor");
        ASSERT_NE(window, 0u) << dashboard.err();
        // The badge's "1 min" label, drawn in the secondary colour.
        const WidgetRect& badge = load_badge_needs.place;
        auto count = [&](Rgb colour) {
            const WindowImage image(display, window, width, height);
            return image.count(colour, badge.x1, badge.y1, badge.x2 - badge.x1,
                               badge.y2 - badge.y1);
        };
        const Rgb expected = c.readable ? readable_grey : Rgb{100, 100, 100};
        const Rgb absent = c.readable ? Rgb{100, 100, 100} : readable_grey;
        EXPECT_TRUE(wait_until(
            5s, [&] { return count(expected) > 20; }, 20ms));
        EXPECT_EQ(count(absent), 0);
        EXPECT_EQ(dashboard.err(), c.message);
        press_key(display, window, XK_Escape);
        EXPECT_EQ(dashboard.wait_exit(5s), 0);
        XCloseDisplay(display);
    }
}
