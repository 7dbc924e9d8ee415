// The bitmaps among the names a server lists, and the one a text of a size
// and weight takes, worked out exactly.

#include <gtest/gtest.h>

#include "kit/bitmap_fonts.hpp"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// What Xvfb with Debian's xfonts-base answers for the misc-fixed pattern
// of both weights: the bitmaps at 75 and 100 dpi, the scalable fonts, and
// instances it would scale for the pattern's wildcards (average width 0).
const std::vector<std::string> listed = {
    "-misc-fixed-bold-r-normal--13-100-100-100-c-70-iso8859-1",
    "-misc-fixed-bold-r-normal--13-100-100-100-c-80-iso8859-1",
    "-misc-fixed-bold-r-normal--13-120-75-75-c-70-iso8859-1",
    "-misc-fixed-bold-r-normal--13-120-75-75-c-80-iso8859-1",
    "-misc-fixed-bold-r-normal--14-130-75-75-c-70-iso8859-1",
    "-misc-fixed-bold-r-normal--15-120-100-100-c-90-iso8859-1",
    "-misc-fixed-bold-r-normal--15-140-75-75-c-90-iso8859-1",
    "-misc-fixed-bold-r-normal--18-120-100-100-c-90-iso8859-1",
    "-misc-fixed-medium-r-normal--6-60-75-75-c-40-iso8859-1",
    "-misc-fixed-medium-r-normal--7-50-100-100-c-50-iso8859-1",
    "-misc-fixed-medium-r-normal--7-70-75-75-c-50-iso8859-1",
    "-misc-fixed-medium-r-normal--8-60-100-100-c-50-iso8859-1",
    "-misc-fixed-medium-r-normal--8-80-75-75-c-50-iso8859-1",
    "-misc-fixed-medium-r-normal--9-80-100-100-c-60-iso8859-1",
    "-misc-fixed-medium-r-normal--9-90-75-75-c-60-iso8859-1",
    "-misc-fixed-medium-r-normal--10-70-100-100-c-60-iso8859-1",
    "-misc-fixed-medium-r-normal--10-100-75-75-c-60-iso8859-1",
    "-misc-fixed-medium-r-normal--13-100-100-100-c-70-iso8859-1",
    "-misc-fixed-medium-r-normal--13-120-75-75-c-70-iso8859-1",
    "-misc-fixed-medium-r-normal--14-110-100-100-c-70-iso8859-1",
    "-misc-fixed-medium-r-normal--14-130-75-75-c-70-iso8859-1",
    "-misc-fixed-medium-r-normal--15-120-100-100-c-90-iso8859-1",
    "-misc-fixed-medium-r-normal--15-140-75-75-c-90-iso8859-1",
    "-misc-fixed-medium-r-normal--18-120-100-100-c-90-iso8859-1",
    "-misc-fixed-medium-r-normal--20-140-100-100-c-100-iso8859-1",
    "-misc-fixed-medium-r-normal--20-200-75-75-c-100-iso8859-1",
    "-misc-fixed-bold-r-normal--17-120-100-100-c-0-iso8859-1",
    "-misc-fixed-bold-r-normal--0-0-75-75-c-0-iso8859-1",
    "-misc-fixed-bold-r-normal--0-0-100-100-c-0-iso8859-1",
    "-misc-fixed-medium-r-normal--17-120-100-100-c-0-iso8859-1",
    "-misc-fixed-medium-r-normal--0-0-75-75-c-0-iso8859-1",
};

std::vector<int> sizes_of(const std::map<int, std::string>& fonts) {
    std::vector<int> sizes;
    // A map is walked in ascending key order, so the sizes come out sorted however the server
    // ordered its names.
    for (const auto& [size, name] : fonts) sizes.push_back(size);
    return sizes;
}

}  // namespace

TEST(BitmapFonts, TheListedBitmapsOfEachWeightOpenedAt75DpiWhereThereIs) {
    const BitmapFonts fonts = bitmap_fonts(listed);
    // The sizes 17 and 0 are missing because their names have an average width of 0: these are
    // fonts the server would scale, not bitmaps. Several names of one size and weight leave a
    // single entry.
    EXPECT_EQ(sizes_of(fonts.bold), (std::vector<int>{13, 14, 15, 18}));
    EXPECT_EQ(sizes_of(fonts.medium), (std::vector<int>{6, 7, 8, 9, 10, 13, 14, 15, 18, 20}));
    // Four names compete here, two at 100 dpi and two at 75 dpi with widths 70 and 80. One at 75
    // dpi wins, and of those two the narrower, which is also listed first.
    EXPECT_EQ(fonts.bold.at(13), "-misc-fixed-bold-r-normal--13-120-75-75-c-70-iso8859-1");
    // Bold 18 is listed at 100 dpi only, so that name is kept rather than the size lost.
    EXPECT_EQ(fonts.bold.at(18), "-misc-fixed-bold-r-normal--18-120-100-100-c-90-iso8859-1");
    // The 100 dpi name of this size comes earlier in the list, which shows that the resolution
    // decides and not the order.
    EXPECT_EQ(fonts.medium.at(10), "-misc-fixed-medium-r-normal--10-100-75-75-c-60-iso8859-1");
}

TEST(BitmapFonts, OtherWeightsAndNamesThatAreNoXlfdAreNoBitmaps) {
    // The weight is matched without regard to case, so "Bold" counts while "demibold" does not.
    // The last three fail as names: no fields at all, a pixel size that is no number, and an end
    // before the two character set fields.
    const BitmapFonts fonts = bitmap_fonts({
        "-misc-fixed-Bold-r-normal--20-200-75-75-c-100-iso8859-1",
        "-misc-fixed-demibold-r-normal--16-160-75-75-c-80-iso8859-1",
        "fixed",
        "-misc-fixed-medium-r-normal--x-120-75-75-c-70-iso8859-1",
        "-misc-fixed-medium-r-normal--12-120-75-75-c-70",
    });
    EXPECT_EQ(sizes_of(fonts.bold), std::vector<int>{20});
    EXPECT_TRUE(fonts.medium.empty());
}

TEST(BitmapFonts, ATextTakesTheLargestOfItsWeightElseARegularOneNotAboveItsSize) {
    const BitmapFonts server = bitmap_fonts(listed);
    // Two sets the listing above cannot provide: one whose only bold is larger than both regular
    // sizes, and one with no bold at all.
    BitmapFonts large_only;
    large_only.bold[24] = "b24";
    large_only.medium[16] = "m16";
    large_only.medium[20] = "m20";
    BitmapFonts regular_only;
    regular_only.medium[10] = "m10";
    regular_only.medium[20] = "m20";
    struct Case {
        // Points at one of the three sets above, which outlive the table.
        const BitmapFonts* fonts;
        int size;
        bool bold;
        std::optional<FixedFontWish> taken;
    };
    // The rules apply in order: the largest of the weight not above the size, then for bold the
    // largest regular one, then the least of the weight asked, then the least of the other. In
    // large_only, bold 18 finds no bold that small and takes regular 16, but at 13 nothing fits,
    // so it takes bold 24 although regular 16 is nearer.
    const Case cases[] = {
        {&server, 64, true, FixedFontWish{18, true}},
        {&server, 17, true, FixedFontWish{15, true}},
        {&server, 13, true, FixedFontWish{13, true}},
        // No bold below 13: the regular bitmap of the size or the next below.
        {&server, 12, true, FixedFontWish{10, false}},
        {&server, 9, true, FixedFontWish{9, false}},
        {&server, 8, true, FixedFontWish{8, false}},
        {&server, 64, false, FixedFontWish{20, false}},
        {&server, 12, false, FixedFontWish{10, false}},
        {&server, 8, false, FixedFontWish{8, false}},
        // Nothing that small: the least of the weight asked, else the other's.
        {&large_only, 13, true, FixedFontWish{24, true}},
        {&large_only, 18, true, FixedFontWish{16, false}},
        {&large_only, 12, false, FixedFontWish{16, false}},
        {&regular_only, 30, true, FixedFontWish{20, false}},
        {&regular_only, 8, true, FixedFontWish{10, false}},
        {&regular_only, 8, false, FixedFontWish{10, false}},
        {&large_only, 8, false, FixedFontWish{16, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.bold ? "bold " : "medium ") << c.size);
        EXPECT_EQ(bitmap_for(*c.fonts, c.size, c.bold), c.taken);
    }
    // With both maps empty there is nothing to fall back on, and the answer is no wish at all.
    EXPECT_EQ(bitmap_for(BitmapFonts{}, 13, true), std::nullopt);
}
