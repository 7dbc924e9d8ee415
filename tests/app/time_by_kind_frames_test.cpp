// CPU time by kind as the dashboard draws it, read back from the server:
// the bar's fill cut into its kinds to the pixel, each kind in its colour,
// frames drawn in part still the frames drawn whole, and time by kind shown
// and then not leaving every pixel as it was.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <stdlib.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kit/contrast.hpp"
#include "kit/look.hpp"
#include "options/contrast.hpp"
#include "options/render_mode.hpp"
#include "options/themes.hpp"
#include "tests/support/dashboard_scene.hpp"
#include "tests/support/selected_look.hpp"
#include "tests/support/whole_widget.hpp"
#include "tests/support/window_image.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"
#include "widgets/time_by_kind.hpp"
#include "widgets/usage_bar_layout.hpp"

namespace {

constexpr int width = 1024;
constexpr int height = 768;

struct KindsLook {
    const char* theme;  // null for the widgets' own look
    bool readable;
};

std::string look_name(const KindsLook& look) {
    std::string name = look.theme != nullptr ? look.theme : "default";
    if (look.readable) name.append(", readable");
    return name;
}

// The look comes first, as the widgets are made in it.
struct KindsLookSelected {
    explicit KindsLookSelected(const KindsLook& look)
        : selected(look.theme != nullptr ? find_theme(look.theme) : nullptr, false, 1.0,
                   look.readable ? Contrast::high : Contrast::normal) {
        render_mode() = RenderMode::retained;
    }
    SelectedLook selected;
};

// The scene in a look, as start-up selects it, with 130 ticks fed and a
// dashboard that keeps its frame, so that each redraw draws what changed.
struct KindsScene : KindsLookSelected, DashboardScene {
    KindsScene(Display* display, const KindsLook& look)
        : KindsLookSelected(look),
          DashboardScene(display, current_theme, 100, 130, default_window_size, 1.0, 8),
          dashboard(dashboard_on(window)) {}

    void show(bool shown) {
        show_time_by_kind(widgets.usage_bar, widgets.core_grid, widgets.history_graph, shown);
    }

    std::vector<unsigned long> redrawn() {
        redraw(dashboard);
        XSync(display, False);
        return pixel_values(display, window, width, height);
    }

    Dashboard dashboard;
};

Xvfb& wide_server() {
    static Xvfb server(Xvfb::Screen{2 * width + 16, height, 24, 1});
    return server;
}

void in_every_look(const std::function<void(Display*, const KindsLook&)>& check) {
    for (const KindsLook& look :
         {KindsLook{nullptr, false}, KindsLook{"github-dark", false},
          KindsLook{"solarized-light", false}, KindsLook{nullptr, true},
          KindsLook{"github-dark", true}, KindsLook{"solarized-light", true}}) {
        SCOPED_TRACE(look_name(look));
        Display* display = wide_server().open();
        check(display, look);
        close_display(display);
    }
}

}  // namespace

TEST(TimeByKindFrames, ShownAndThenNotLeavesEveryPixelAsNeverShown) {
    in_every_look([](Display* display, const KindsLook& look) {
        KindsScene scene(display, look);
        const std::vector<unsigned long> never = scene.redrawn();
        scene.show(true);
        const std::vector<unsigned long> shown = scene.redrawn();
        EXPECT_NE(pixel_differences(never, shown, width), "") << "time by kind shows nothing";
        scene.show(false);
        EXPECT_EQ(pixel_differences(never, scene.redrawn(), width), "") << "k twice";
        scene.show(true);
        scene.show(true);
        scene.show(false);
        EXPECT_EQ(pixel_differences(never, scene.redrawn(), width), "") << "shown once, not twice";
    });
}

// Ticks in time by kind drawn in part by the redraw are the frames the
// widgets draw whole.
TEST(TimeByKindFrames, FramesDrawnInPartAreTheFramesDrawnWhole) {
    in_every_look([](Display* display, const KindsLook& look) {
        KindsScene scene(display, look);
        scene.show(true);
        Window whole = mapped_window(display, scene.background, width + 16, 0, width, height);
        for (int tick = 0; tick < 3; ++tick) {
            scene.tick();
            const std::vector<unsigned long> composed = scene.redrawn();
            XClearWindow(display, whole);
            draw_whole(scene.widgets.load_badge, whole);
            draw_whole(scene.widgets.usage_bar, whole);
            draw_whole(scene.widgets.core_grid, whole);
            draw_whole(scene.widgets.arc_gauge, whole);
            draw_whole(scene.widgets.history_graph, whole);
            XSync(display, False);
            EXPECT_EQ(
                pixel_differences(pixel_values(display, whole, width, height), composed, width), "")
                << "tick " << tick;
        }
    });
}

// On a fixed split the bar's middle row is, column by column, each kind in
// its colour up to the end of its share of the track (user 40, system 20,
// steal 5, then I/O wait 10), the track beyond; under the readable colours
// a pixel of the panel between each two, and the panel in place of the
// track.
TEST(TimeByKindFrames, TheBarIsCutIntoItsKindsToThePixel) {
    in_every_look([](Display* display, const KindsLook& look) {
        KindsScene scene(display, look);
        scene.show(true);
        XUsageBar& bar = scene.widgets.usage_bar;
        bar.kinds = CpuTimeShares{.user = 40, .system = 20, .iowait = 10, .steal = 5};
        scene.redrawn();
        const WindowImage image(display, scene.window, width, height);

        const Style style = lookup_style(scene.styles, bar.style_name);
        const int size = fitted_usage_bar_font_size(bar, widget_fonts(bar, style));
        const UsageBarLayout layout =
            usage_bar_layout(bar, text_metrics(widget_font(display, style, size, true)));
        const Rect& track = layout.track;
        const KindColours& kinds = bar.kind_colours;
        const Rgb empty = look.readable ? usage_bar_panel_rgb(bar) : bar.track_rgb;
        struct Piece {
            double through;
            Rgb rgb;
        };
        const Piece pieces[] = {
            {40, kinds.user}, {60, kinds.system}, {65, kinds.steal}, {75, kinds.iowait}};
        auto end_of = [&](double through) {
            return static_cast<int>(std::lround(track.width * through / 100));
        };
        std::vector<int> wrong;
        const int y = track.y + track.height / 2;
        // The outline covers the track's first column.
        for (int column = 1; column < track.width; ++column) {
            Rgb expected = empty;
            for (size_t i = std::size(pieces); i-- > 0;) {
                const int start = i == 0 ? 0 : end_of(pieces[i - 1].through);
                if (column < start || column >= end_of(pieces[i].through)) continue;
                const bool gap = look.readable && i > 0 && column == start;
                expected = gap ? empty : pieces[i].rgb;
            }
            if (!(image.at(track.x + column, y) == expected)) wrong.push_back(column);
        }
        EXPECT_EQ(wrong, std::vector<int>{}) << "columns of the track in the wrong colour";
    });
}
