// The icon's pictures: exact where a picture is plain, sharp where a small
// picture would blur, the 32-pixel one the SVG's picture, and the PNG files
// the build installs the very same pictures.

#include "app/icon.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/icon_files.hpp"
#include "tests/support/programs.hpp"

namespace {

constexpr uint32_t transparent = 0;

constexpr uint32_t opaque(int red, int green, int blue) {
    return 0xFF000000u | static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 |
           static_cast<uint32_t>(blue);
}

constexpr uint32_t frame = opaque(60, 60, 60);
constexpr uint32_t face = opaque(255, 255, 255);
constexpr uint32_t needle = opaque(20, 20, 20);

// A picture with its side, read at (x, y).
struct Picture {
    int size;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * size + x]; }
};

// A channel weighted by its pixel's opacity, 0..255; the opacity itself for
// shift 24.
int premultiplied(uint32_t pixel, int shift) {
    uint32_t alpha = pixel >> 24;
    return static_cast<int>(shift == 24 ? alpha : ((pixel >> shift) & 255) * alpha / 255);
}

// A blend of black and white at any opacity that is none of the picture's
// own greys: what a needle or an outline off the pixel grid leaves behind.
bool stray_grey(uint32_t pixel) {
    int red = (pixel >> 16) & 255, green = (pixel >> 8) & 255, blue = pixel & 255;
    if (red != green || green != blue || pixel == transparent) return false;
    return pixel != frame && pixel != face && pixel != needle;
}

}  // namespace

TEST(Icon, PlainPartsOfThePictureAtEverySize) {
    struct Case {
        int size, x, y;
        uint32_t pixel;
        const char* meaning;
    };
    const Case cases[] = {
        {16, 8, 0, frame, "frame along the top, on the picture's edge"},
        {16, 0, 8, frame, "frame along the left"},
        {16, 8, 14, face, "face under the gauge"},
        {16, 4, 7, opaque(0, 170, 70), "green band, low on the scale"},
        {16, 12, 8, opaque(220, 180, 0), "amber band"},
        {16, 12, 10, opaque(210, 40, 30), "red band, top of the scale"},
        {16, 7, 11, needle, "hub"},
        {16, 9, 9, needle, "needle"},
        {24, 0, 0, transparent, "outside the rounded square"},
        {24, 12, 1, frame, "frame along the top"},
        {24, 1, 12, frame, "frame along the left"},
        {24, 12, 19, face, "face under the gauge"},
        {24, 5, 11, opaque(0, 170, 70), "green band"},
        {24, 18, 11, opaque(220, 180, 0), "amber band"},
        {24, 19, 14, opaque(210, 40, 30), "red band"},
        {24, 11, 15, needle, "hub"},
        {24, 14, 11, needle, "needle"},
        {32, 0, 0, transparent, "outside the rounded square"},
        {32, 31, 31, transparent, "outside, opposite corner"},
        {32, 16, 1, frame, "frame along the top"},
        {32, 1, 16, frame, "frame along the left"},
        {32, 16, 26, face, "face under the gauge"},
        {32, 6, 14, opaque(0, 170, 70), "green band"},
        {32, 24, 13, opaque(220, 180, 0), "amber band"},
        {32, 26, 18, opaque(210, 40, 30), "red band"},
        {32, 15, 19, needle, "hub"},
        {48, 0, 0, transparent, "outside the rounded square"},
        {48, 24, 1, frame, "frame along the top, two pixels wide"},
        {48, 24, 2, frame, "frame along the top, its inner row"},
        {48, 2, 24, frame, "frame along the left, its inner column"},
        {48, 24, 40, face, "face under the gauge"},
        {48, 8, 24, opaque(0, 170, 70), "green band"},
        {48, 37, 22, opaque(220, 180, 0), "amber band"},
        {48, 38, 28, opaque(210, 40, 30), "red band"},
        {48, 23, 29, needle, "hub"},
    };
    for (const Case& c : cases) {
        Picture picture{c.size, render_icon(c.size)};
        ASSERT_EQ(picture.pixels.size(), static_cast<size_t>(c.size * c.size));
        EXPECT_EQ(picture.at(c.x, c.y), c.pixel)
            << c.meaning << " at (" << c.x << ", " << c.y << ") of " << c.size;
    }
    EXPECT_TRUE(render_icon(20).empty()) << "a size without a drawing of its own";
}

// From the middle of each side inwards: nothing, then whole pixels of the
// frame, then the face; no half-covered grey outline on the way.
TEST(Icon, FrameEdgesLieOnWholePixels) {
    for (int size : icon_sizes) {
        Picture picture{size, render_icon(size)};
        int middle = size / 2;
        struct Side {
            int x, y, step_x, step_y;
            const char* name;
        };
        const Side sides[] = {{0, middle, 1, 0, "left"},
                              {size - 1, middle, -1, 0, "right"},
                              {middle, 0, 0, 1, "top"},
                              {middle, size - 1, 0, -1, "bottom"}};
        for (const Side& side : sides) {
            int x = side.x, y = side.y;
            auto step = [&] { x += side.step_x, y += side.step_y; };
            while (picture.at(x, y) == transparent) step();
            int frame_pixels = 0;
            for (; picture.at(x, y) == frame; step()) ++frame_pixels;
            EXPECT_GE(frame_pixels, 1) << side.name << " side at " << size;
            EXPECT_EQ(picture.at(x, y), face)
                << "inside the frame, " << side.name << " side at " << size;
        }
    }
}

// At 16 and 24 pixels the needle and its hub are whole pixels of their
// colour, with no grey smudge around them.
TEST(Icon, SmallNeedlesAreWholePixels) {
    for (int size : {16, 24}) {
        Picture picture{size, render_icon(size)};
        int needle_pixels = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                if (picture.at(x, y) != needle) continue;
                ++needle_pixels;
                for (int ny = std::max(0, y - 1); ny <= std::min(size - 1, y + 1); ++ny) {
                    for (int nx = std::max(0, x - 1); nx <= std::min(size - 1, x + 1); ++nx) {
                        EXPECT_FALSE(stray_grey(picture.at(nx, ny)))
                            << "beside the needle at (" << nx << ", " << ny << ") of " << size;
                    }
                }
            }
        }
        EXPECT_GE(needle_pixels, 6) << "the hub and the needle at " << size;
    }
}

TEST(Icon, ThirtyTwoPixelsIsTheSvgsPicture) {
    if (auto reason = why_programs_are_missing({"rsvg-convert", "convert"}))
        GTEST_SKIP() << *reason;
    std::vector<uint32_t> icon = render_icon(32);
    std::vector<uint32_t> svg =
        argb_from_command("rsvg-convert -w 32 -h 32 '" DASHBOARD_DATA
                          "/cpu-dashboard.svg' | convert png:- -depth 8 rgba:-");
    ASSERT_EQ(svg.size(), icon.size()) << "rsvg-convert or convert failed";
    int largest = 0;
    int off = 0;
    for (size_t i = 0; i < icon.size(); ++i) {
        int difference = 0;
        for (int shift : {24, 16, 8, 0}) {
            difference = std::max(
                difference, std::abs(premultiplied(icon[i], shift) - premultiplied(svg[i], shift)));
        }
        largest = std::max(largest, difference);
        off += difference > 24;
    }
    // librsvg composes the bands one by one, so where two bands meet it lets
    // a little of the face show through; everywhere else only the coverage of
    // edge pixels may differ a little.
    EXPECT_LE(largest, 80);
    EXPECT_LE(off, 8) << "pixels that differ by more than an edge's share";
}

TEST(Icon, TheBuildInstallsThesePicturesAsPng) {
    if (auto reason = why_programs_are_missing({"convert"})) GTEST_SKIP() << *reason;
    for (int size : icon_sizes) {
        EXPECT_EQ(read_icon_png(size), render_icon(size)) << icon_png_path(size);
    }
}
