// The fonts loaded ahead of a frame are the ones its draws ask for: once
// they are loaded for the widgets at their places, a whole frame of the
// dashboard adds nothing to the fixed-font cache, at every size and scale
// of the window.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "app/font_wishes.hpp"
#include "kit/fonts.hpp"
#include "kit/look.hpp"
#include "options/render_mode.hpp"
#include "present/back_buffer.hpp"
#include "tests/support/dashboard_scene.hpp"
#include "tests/support/fresh_process.hpp"
#include "tests/support/xvfb.hpp"

namespace {

std::vector<std::pair<int, bool>> sorted(const std::vector<FixedFontWish>& wishes) {
    std::vector<std::pair<int, bool>> pairs;
    for (const FixedFontWish& wish : wishes) pairs.emplace_back(wish.pixel_size, wish.bold);
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

}  // namespace

TEST(FontWishes, AFrameAsksForNoFontBeyondThem) {
    struct Case {
        WindowSize size;
        double scale;
        const char* theme;
    };
    const Case cases[] = {
        {default_window_size, 1.0, nullptr}, {default_window_size, 1.0, "github-dark"},
        {{1600, 600}, 1.0, nullptr},         {{634, 1000}, 1.0, "nord"},
        {{2048, 1536}, 2.0, nullptr},        {{1536, 1152}, 1.5, "github-light"}};
    Xvfb server(Xvfb::Screen{2048, 1536, 24, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width << " x " << c.size.height << " at "
                                        << c.scale << (c.theme != nullptr ? c.theme : ""));
        in_fresh_process([&] {
            Display* display = server.open();
            const Theme* theme = c.theme != nullptr ? find_theme(c.theme) : nullptr;
            current_theme = theme;
            apply_theme_look(theme);
            scale_look(c.scale);
            render_mode() = RenderMode::retained;
            DashboardScene scene(display, theme, 101, 60, c.size, c.scale);
            prefetch_dashboard_fonts(display, widget_table(scene.widgets));
            const std::vector<FixedFontWish> loaded = cached_fixed_fonts();
            ASSERT_FALSE(loaded.empty());
            Dashboard dashboard = scene.dashboard_on(scene.window);
            redraw(dashboard);
            XSync(display, False);
            EXPECT_EQ(sorted(cached_fixed_fonts()), sorted(loaded));
            XCloseDisplay(display);
        });
    }
}
