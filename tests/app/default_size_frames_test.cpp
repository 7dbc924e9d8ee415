// The dashboard's frames at its default size, 1024 x 768 at scale 1, in
// every look, against fingerprints of the frames the dashboard drew before
// its layout followed the window: the layout, the scale and the thin lines
// leave every pixel of them as it was. A frame is the window's pixels after
// a redraw of a fixed scene: the first one, a tick, a tick on which the
// badge's level turns red, one on which nothing changed.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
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

namespace {

// These two sizes serve both as the Xvfb screen's size and as the area read back for hashing, so
// changing either one changes every fingerprint in the table.
constexpr int width = 1024;
constexpr int height = 768;

// FNV-1a over the pixel values, row by row.
uint64_t fingerprint(const std::vector<unsigned long>& pixels) {
    // The 64-bit FNV offset basis, which is also the result for an empty pixel list.
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned long pixel : pixels) {
        // Takes the low 32 bits of each pixel, lowest byte first, by shifting. The hash therefore
        // depends neither on the host's byte order nor on how wide unsigned long is: 0x0d1117 goes
        // in as 0x17, 0x11, 0x0d, 0x00.
        for (int byte = 0; byte < 4; ++byte) {
            hash ^= (pixel >> (8 * byte)) & 0xFF;
            // The product wraps modulo 2^64, which is well defined for unsigned types and part of
            // the algorithm. Multiplying after each XOR makes the order of the pixels count, so
            // two swapped pixels of different values change the state differently.
            hash *= 0x100000001b3ull;
        }
    }
    return hash;
}

// One row of the table: the theme and the veto choose what frames_of draws, and the fingerprints
// are what the test compares the result with.
struct FramedLook {
    const char* theme;  // null: no theme
    bool rounding_vetoed;
    // In the order of the steps in frames_of. The last two are equal in every row, because nothing
    // changes in the scene between those redraws.
    std::array<uint64_t, 4> frames;  // the fingerprints of the four frames
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FramedLook; without it a failure would show the parameter as raw bytes.
void PrintTo(const FramedLook& look, std::ostream* out) {
    *out << (look.theme != nullptr ? look.theme : "no theme")
         << (look.rounding_vetoed ? ", PANELKIT_ROUNDED=off" : "");
}

std::array<uint64_t, 4> frames_of(Display* display, const FramedLook& look) {
    // Must come before the scene, which is built from current_theme, and stays alive until all
    // four frames are read.
    const SelectedLook selected(look.theme != nullptr ? find_theme(look.theme) : nullptr,
                                look.rounding_vetoed);
    render_mode() = RenderMode::retained;
    DashboardScene scene(display, current_theme, 101, 60);
    Dashboard dashboard = scene.dashboard_on(scene.window);
    std::array<uint64_t, 4> frames{};
    // The scene's changes add up from step to step: the third frame has two ticks behind it and
    // the new load, and the fourth redraws that same state.
    for (int step = 0; step < 4; ++step) {
        if (step == 1) scene.tick();
        if (step == 2) {
            scene.tick();
            scene.set_load(3.5);
        }
        redraw(dashboard);
        // Waits until the server has carried out the whole redraw, so that the pixels read next
        // belong to a finished frame.
        XSync(display, False);
        frames[step] = fingerprint(pixel_values(display, scene.window, width, height));
    }
    return frames;
}

// Started at the first call and shared by all the looks, which saves starting a server for each.
// The depth of 24 matters, since the hash is taken over raw pixel values.
Xvfb& server() {
    static Xvfb xvfb(Xvfb::Screen{width, height, 24, 1});
    return xvfb;
}

class DefaultSizeLook : public ::testing::TestWithParam<FramedLook> {};

}  // namespace

TEST_P(DefaultSizeLook, DrawsThePixelsItDrewBefore) {
    Xvfb& xvfb = server();
    // Each look has its own connection. The checks below are EXPECTs, which do not leave the test,
    // so the close at the end is reached even when a frame differs.
    Display* display = xvfb.open();
    std::array<uint64_t, 4> frames = frames_of(display, GetParam());
    // Indexed by the step numbers of frames_of; the two must be kept in the same order.
    const char* steps[] = {"first frame", "tick", "level turns red", "nothing changed"};
    for (int step = 0; step < 4; ++step) {
        char found[32];
        // Padded to 16 digits, the form used in the table, so a leading zero as in
        // 0x07b26b1f06a670a5 is kept. With the prefix and the terminator it takes 19 of the 32
        // bytes.
        std::snprintf(found, sizeof found, "0x%016llx",
                      static_cast<unsigned long long>(frames[step]));
        EXPECT_EQ(frames[step], GetParam().frames[step]) << steps[step] << ": " << found;
    }
    close_display(display);
}

INSTANTIATE_TEST_SUITE_P(
    DefaultSizeFrames, DefaultSizeLook,
    ::testing::Values(FramedLook{nullptr,
                                 false,
                                 {0xd5181afd4fe4535eull, 0xb69fd326b89f3fd4ull,
                                  0x229d964b1a63f663ull, 0x229d964b1a63f663ull}},
                      FramedLook{"github-dark",
                                 false,
                                 {0xb40b2f8340db694bull, 0x9c23e11d6973df2full,
                                  0x6a5aabfaf7b6d730ull, 0x6a5aabfaf7b6d730ull}},
                      FramedLook{"one-dark",
                                 false,
                                 {0x7c85562a0b10b5b8ull, 0x96de10cce4f911e2ull,
                                  0x29e9036f6cdc4e38ull, 0x29e9036f6cdc4e38ull}},
                      FramedLook{"dracula",
                                 false,
                                 {0xddf1366ca10c68b4ull, 0x24e17e1acd6a1edbull,
                                  0xd8a8a104d6ff28d0ull, 0xd8a8a104d6ff28d0ull}},
                      FramedLook{"monokai",
                                 false,
                                 {0x1fc1b003e7930183ull, 0x8366cc74ba0904d5ull,
                                  0x5de50ee0c89084d9ull, 0x5de50ee0c89084d9ull}},
                      FramedLook{"tokyo-night",
                                 false,
                                 {0x7b808baf10a792a6ull, 0xc454c31de69381f0ull,
                                  0x07b26b1f06a670a5ull, 0x07b26b1f06a670a5ull}},
                      FramedLook{"catppuccin-mocha",
                                 false,
                                 {0x917b74bb898805faull, 0x5dcbdf3b23abb6beull,
                                  0xf2e459d1c81d1009ull, 0xf2e459d1c81d1009ull}},
                      FramedLook{"nord",
                                 false,
                                 {0x0f8081252aada113ull, 0x9de98794e4b0eaeaull,
                                  0xe5c324cf4ecb1b83ull, 0xe5c324cf4ecb1b83ull}},
                      FramedLook{"solarized-dark",
                                 false,
                                 {0x13214406c9152853ull, 0x4685f69c0e93976aull,
                                  0x9c5346902f8efce3ull, 0x9c5346902f8efce3ull}},
                      FramedLook{"gruvbox-dark",
                                 false,
                                 {0x99d82913173cd038ull, 0xe3073ea7c6ff4913ull,
                                  0x22d85c06f63a9589ull, 0x22d85c06f63a9589ull}},
                      FramedLook{"github-light",
                                 false,
                                 {0x298aa82305ae2f3eull, 0x457a63962eb01d6eull,
                                  0x4a8786ca117aa6d7ull, 0x4a8786ca117aa6d7ull}},
                      FramedLook{"catppuccin-latte",
                                 false,
                                 {0xa1ab091d951a9e8cull, 0x80107a35cec80de8ull,
                                  0x521be5b657233fd7ull, 0x521be5b657233fd7ull}},
                      FramedLook{"solarized-light",
                                 false,
                                 {0x7bf5c341a4153adaull, 0x394ee4db0b09190eull,
                                  0xadbc3e4e55d541ddull, 0xadbc3e4e55d541ddull}},
                      FramedLook{"github-dark",
                                 true,
                                 {0x9b4f4aa36f06c79aull, 0x59d24b6ec542b544ull,
                                  0x8eb1fdd57fccf923ull, 0x8eb1fdd57fccf923ull}},
                      FramedLook{"github-light",
                                 true,
                                 {0x69d082be31600bf2ull, 0xc7b88d6732efcfb8ull,
                                  0x9c7e67919b94ca22ull, 0x9c7e67919b94ca22ull}}),
    [](const ::testing::TestParamInfo<FramedLook>& info) {
        // A std::string cannot be made from a null pointer, so the row without a theme needs a
        // name of its own.
        std::string name = info.param.theme != nullptr ? info.param.theme : "plain";
        // Some themes are listed both with and without the veto, and GoogleTest demands unique
        // names: github-dark gives github_dark and github_dark_rounding_off.
        if (info.param.rounding_vetoed) name += "_rounding_off";
        // GoogleTest accepts letters, digits and underscores in a parameter's name, so the hyphens
        // of the theme names have to go.
        for (char& c : name)
            if (c == '-') c = '_';
        return name;
    });
