// The fonts loaded ahead of a frame are the ones its draws ask for: once
// they are loaded for the widgets at their places, a whole frame of the
// dashboard adds nothing to the fixed-font cache, at every size and scale
// of the window.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <utility>
#include <vector>

#include "app/font_wishes.hpp"
#include "kit/fonts.hpp"
#include "kit/look.hpp"
#include "options/contrast.hpp"
#include "options/render_mode.hpp"
#include "present/back_buffer.hpp"
#include "tests/support/dashboard_scene.hpp"
#include "tests/support/selected_look.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"

namespace {

// The sizes and weights the fixed-font cache answers for, of every size a
// widget may ask for.
std::vector<std::pair<int, bool>> cached_fonts() {
    std::vector<std::pair<int, bool>> cached;
    for (int size = 1; size <= 128; ++size) {
        for (bool bold : {false, true})
            if (fixed_font_cached(size, bold)) cached.emplace_back(size, bold);
    }
    return cached;
}

}  // namespace

TEST(FontWishes, AFrameAsksForNoFontBeyondThem) {
    struct Case {
        WindowSize size;
        double scale;
        const char* theme;
        Contrast contrast = Contrast::normal;
    };
    const Case cases[] = {
        {default_window_size, 1.0, nullptr},
        {default_window_size, 1.0, "github-dark"},
        {{1600, 600}, 1.0, nullptr},
        {{634, 1000}, 1.0, "nord"},
        {{2048, 1536}, 2.0, nullptr},
        {{1536, 1152}, 1.5, "github-light"},
        // The readable look's bitmaps, down to the regular ones of a small window.
        {default_window_size, 1.0, nullptr, Contrast::high},
        {{300, 200}, 1.0, "nord", Contrast::high},
        {{2048, 1536}, 2.0, nullptr, Contrast::high}};
    Xvfb server(Xvfb::Screen{2048, 1536, 24, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width << " x " << c.size.height << " at "
                                        << c.scale << (c.theme != nullptr ? c.theme : "")
                                        << (c.contrast == Contrast::high ? ", readable" : ""));
        Display* display = server.open();
        const Theme* theme = c.theme != nullptr ? find_theme(c.theme) : nullptr;
        const SelectedLook selected(theme, false, c.scale, c.contrast);
        render_mode() = RenderMode::retained;
        DashboardScene scene(display, theme, 101, 60, c.size, c.scale);
        prefetch_dashboard_fonts(display, widget_table(scene.widgets));
        const std::vector<std::pair<int, bool>> loaded = cached_fonts();
        ASSERT_FALSE(loaded.empty());
        Dashboard dashboard = scene.dashboard_on(scene.window);
        redraw(dashboard);
        XSync(display, False);
        EXPECT_EQ(cached_fonts(), loaded);
        close_display(display);
    }
}
