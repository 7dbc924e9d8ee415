// The icon in pixels, exactly where the picture is plain, and compared with
// the SVG that the desktop shows, rendered by librsvg.

#include "app/icon.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/programs.hpp"

namespace {

uint32_t opaque(int red, int green, int blue) {
    return 0xFF000000u | static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 |
           static_cast<uint32_t>(blue);
}

// The SVG rendered at size x size as ARGB words, colour not premultiplied.
std::vector<uint32_t> rendered_svg(int size) {
    std::string command = "rsvg-convert -w " + std::to_string(size) + " -h " +
                          std::to_string(size) +
                          " '" DASHBOARD_DATA "/cpu-dashboard.svg' | convert png:- -depth 8 rgba:-";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::vector<uint32_t> pixels;
    unsigned char rgba[4];
    while (std::fread(rgba, 1, 4, pipe) == 4) {
        pixels.push_back(static_cast<uint32_t>(rgba[3]) << 24 |
                         static_cast<uint32_t>(rgba[0]) << 16 |
                         static_cast<uint32_t>(rgba[1]) << 8 | rgba[2]);
    }
    pclose(pipe);
    return pixels;
}

// A channel weighted by its pixel's opacity, 0..255; the opacity itself for
// shift 24.
int premultiplied(uint32_t word, int shift) {
    uint32_t alpha = word >> 24;
    return static_cast<int>(shift == 24 ? alpha : ((word >> shift) & 255) * alpha / 255);
}

}  // namespace

TEST(Icon, PlainPartsOfThePictureAtBothSizes) {
    struct Case {
        int size, x, y;
        uint32_t word;
        const char* meaning;
    };
    const Case cases[] = {
        {32, 0, 0, 0, "outside the rounded square"},
        {32, 31, 31, 0, "outside, opposite corner"},
        {32, 16, 1, opaque(60, 60, 60), "frame along the top"},
        {32, 1, 16, opaque(60, 60, 60), "frame along the left"},
        {32, 16, 26, opaque(255, 255, 255), "face under the gauge"},
        {32, 6, 14, opaque(0, 170, 70), "green band, low on the scale"},
        {32, 24, 12, opaque(220, 180, 0), "amber band"},
        {32, 26, 18, opaque(210, 40, 30), "red band, top of the scale"},
        {32, 15, 19, opaque(20, 20, 20), "hub"},
        {16, 0, 0, 0, "outside, small icon"},
        {16, 8, 13, opaque(255, 255, 255), "face, small icon"},
        {16, 3, 7, opaque(0, 170, 70), "green band, small icon"},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> icon = render_icon(c.size);
        ASSERT_EQ(icon.size(), static_cast<size_t>(c.size * c.size));
        EXPECT_EQ(icon[c.y * c.size + c.x], c.word)
            << c.meaning << " at (" << c.x << ", " << c.y << ") of " << c.size;
    }
    EXPECT_TRUE(render_icon(0).empty());
}

TEST(Icon, IsTheSvgsPicture) {
    if (auto reason = why_programs_are_missing({"rsvg-convert", "convert"}))
        GTEST_SKIP() << *reason;
    for (int size : {16, 32}) {
        std::vector<uint32_t> icon = render_icon(size);
        std::vector<uint32_t> svg = rendered_svg(size);
        ASSERT_EQ(svg.size(), icon.size()) << "rsvg-convert or convert failed at " << size;
        int largest = 0;
        int off = 0;
        for (size_t i = 0; i < icon.size(); ++i) {
            int difference = 0;
            for (int shift : {24, 16, 8, 0}) {
                difference = std::max(difference, std::abs(premultiplied(icon[i], shift) -
                                                           premultiplied(svg[i], shift)));
            }
            largest = std::max(largest, difference);
            off += difference > 24;
        }
        // librsvg composes the bands one by one, so where two bands meet it
        // lets a little of the face show through; everywhere else only the
        // coverage of edge pixels may differ a little.
        EXPECT_LE(largest, 80) << "at " << size;
        EXPECT_LE(off, size / 4) << "pixels that differ by more than an edge's share at " << size;
    }
}
