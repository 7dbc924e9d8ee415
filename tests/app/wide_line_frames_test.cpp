// The dashboard's frames with its wide lines sent as stippled bitmaps of
// their pixels against the same frames with every wide line drawn by the
// server's own wide-line code: every pixel of the window the same, in every
// look and render mode, at scale 1 and 2, over busy frames (every core's
// line new) and calm ones (lines drawn again in part, under clips of many
// rectangles). Each form draws on a dashboard and a connection of its own.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kit/look.hpp"
#include "options/render_mode.hpp"
#include "options/themes.hpp"
#include "tests/support/dashboard_scene.hpp"
#include "tests/support/selected_look.hpp"
#include "tests/support/window_image.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"
#include "widgets/draw_context.hpp"

namespace {

struct Case {
    const char* theme;  // null: no theme
    RenderMode mode;
    double scale;
};

// The window's pixels, row by row, as the 32-bit words of a 24-bit screen.
std::vector<uint32_t> window_words(Display* display, Window window, int width, int height) {
    std::vector<uint32_t> words;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) return words;
    words.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        if (image->bits_per_pixel == 32) {
            std::memcpy(words.data() + static_cast<size_t>(y) * width,
                        image->data + static_cast<ptrdiff_t>(y) * image->bytes_per_line,
                        static_cast<size_t>(width) * 4);
            continue;
        }
        for (int x = 0; x < width; ++x)
            words[static_cast<size_t>(y) * width + x] =
                static_cast<uint32_t>(XGetPixel(image, x, y));
    }
    XDestroyImage(image);
    return words;
}

// A run of frames in one form, each frame handed to `take` once it shows:
// the first, busy ticks, calm ticks (spread 5) drawn in part, the badge's
// level changing colour with them, and one frame in which nothing changed.
template <typename Take>
void run_frames(Display* display, const Case& c, WideLineForm form, Take take) {
    const SelectedLook selected(c.theme != nullptr ? find_theme(c.theme) : nullptr, false, c.scale);
    render_mode() = c.mode;
    const WindowSize size{static_cast<int>(1024 * c.scale), static_cast<int>(768 * c.scale)};
    DashboardScene scene(display, current_theme, 101, 60, size, c.scale, 15);
    Dashboard dashboard = scene.dashboard_on(scene.window);
    dashboard.wide_lines = form;
    const int spreads[] = {101, 101, 101, 101, 5, 5, 5, 5};
    for (int step = 0; step <= 8; ++step) {
        if (step > 0 && step < 8) {
            scene.spread = spreads[step];
            scene.tick();
        }
        if (step == 5) scene.set_load(3.5);
        redraw(dashboard);
        XSync(display, False);
        take(step, window_words(display, scene.window, size.width, size.height), size.width);
    }
}

void compare_forms(const Case& c) {
    const int width = static_cast<int>(1024 * c.scale), height = static_cast<int>(768 * c.scale);
    Xvfb server(Xvfb::Screen{width, height, 24, 1});
    std::vector<std::vector<uint32_t>> frames;
    Display* display = server.open();
    run_frames(display, c, WideLineForm::server,
               [&](int, const std::vector<uint32_t>& words, int) { frames.push_back(words); });
    close_display(display);
    for (WideLineForm form : {WideLineForm::stippled, WideLineForm::by_bytes}) {
        SCOPED_TRACE(form == WideLineForm::stippled ? "every line stippled"
                                                    : "each run by its bytes");
        display = server.open();
        run_frames(display, c, form, [&](int step, const std::vector<uint32_t>& words, int w) {
            EXPECT_EQ(pixel_differences(frames.at(static_cast<size_t>(step)), words, w), "")
                << "frame " << step;
        });
        close_display(display);
    }
}

class WideLinesInEveryLook : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(WideLinesInEveryLook, StippledLinesDrawTheServersPixelsInEveryModeAndScale) {
    for (double scale : {1.0, 2.0}) {
        for (RenderMode mode : {RenderMode::retained, RenderMode::dirty, RenderMode::immediate}) {
            const char* names[] = {"immediate", "dirty", "retained"};
            SCOPED_TRACE(testing::Message()
                         << "scale " << scale << ", " << names[static_cast<int>(mode)] << " mode");
            compare_forms(Case{GetParam(), mode, scale});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(WideLineFrames, WideLinesInEveryLook,
                         ::testing::Values(nullptr, "github-dark", "one-dark", "dracula", "monokai",
                                           "tokyo-night", "catppuccin-mocha", "nord",
                                           "solarized-dark", "gruvbox-dark", "github-light",
                                           "catppuccin-latte", "solarized-light"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param != nullptr ? info.param : "plain";
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });
