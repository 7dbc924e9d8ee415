// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include "app/user_geometry.hpp"

#include <string>
#include <vector>

namespace {

TEST(PlaceByGeometry, PlacesAsXWMGeometryDoes) {
    const Rect screen{0, 0, 1280, 1024};
    const WindowPlacement computed{100, 100, 1024, 768};
    struct Case {
        std::string geometry;
        double scale;
        WindowPlacement placement;
        bool user_position, user_size;
        int gravity;
    };
    const std::vector<Case> cases = {
        {"300x200+10+20", 1.0, {10, 20, 300, 200}, true, true, NorthWestGravity},
        // A negative offset counts to the window's far border: 1280 - 400 - 2.
        {"400x300-0-0", 1.0, {878, 722, 400, 300}, true, true, SouthEastGravity},
        {"400x300-10+5", 1.0, {868, 5, 400, 300}, true, true, NorthEastGravity},
        {"+0-0", 1.0, {0, 254, 1024, 768}, true, false, SouthWestGravity},
        {"-0", 1.0, {254, 100, 1024, 768}, true, false, NorthEastGravity},
        {"500x400", 1.0, {100, 100, 500, 400}, false, true, NorthWestGravity},
        {"x400", 1.0, {100, 100, 1024, 400}, false, true, NorthWestGravity},
        // The size grows with the scale as the default one does; offsets do not.
        {"400x300+10+20", 2.0, {10, 20, 800, 600}, true, true, NorthWestGravity},
        {"333x111-0-0",
         1.5,
         {1280 - 500 - 2, 1024 - 167 - 2, 500, 167},
         true,
         true,
         SouthEastGravity},
        {"32767x32767", 4.0, {100, 100, 32767, 32767}, false, true, NorthWestGravity},
        // Offsets may put the window partly off the screen.
        {"300x200-1200+0", 1.0, {1280 - 1200 - 300 - 2, 0, 300, 200}, true, true, NorthEastGravity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.geometry + " at scale " + std::to_string(c.scale));
        UserPlacement user =
            place_by_geometry(computed, parse_geometry(c.geometry), screen, screen, c.scale);
        EXPECT_EQ(user.placement, c.placement);
        EXPECT_EQ(user.user_position, c.user_position);
        EXPECT_EQ(user.user_size, c.user_size);
        EXPECT_EQ(user.gravity, c.gravity);
    }
}

TEST(PlaceByGeometry, NegativeOffsetsCountFromTheWorkAreasFarEdges) {
    // 1366 x 768 with a 30-pixel panel below and a 40-pixel one on the left:
    // negative offsets keep clear of the bottom panel as the default
    // placement does; positive ones count from the screen's corner.
    const Rect screen{0, 0, 1366, 768};
    const Rect work_area{40, 0, 1326, 738};
    const WindowPlacement computed{100, 100, 1024, 768};
    struct Case {
        std::string geometry;
        WindowPlacement placement;
    };
    const std::vector<Case> cases = {
        {"400x300-0-0", {1366 - 400 - 2, 738 - 300 - 2, 400, 300}},
        {"400x300-10-20", {1366 - 10 - 400 - 2, 738 - 20 - 300 - 2, 400, 300}},
        {"400x300+0+0", {0, 0, 400, 300}},
        {"400x300+5-0", {5, 738 - 300 - 2, 400, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.geometry);
        EXPECT_EQ(place_by_geometry(computed, parse_geometry(c.geometry), screen, work_area, 1.0)
                      .placement,
                  c.placement);
    }
    // A work area that does not reach the screen's right edge (a panel on
    // the right) moves "-0" left of it.
    EXPECT_EQ(
        place_by_geometry(computed, parse_geometry("200x100-0+0"), screen, {0, 0, 1300, 768}, 1.0)
            .placement,
        (WindowPlacement{1300 - 200 - 2, 0, 200, 100}));
}

TEST(PlaceByGeometry, WithoutOneKeepsTheComputedPlacement) {
    const WindowPlacement computed{40, 60, 900, 675};
    UserPlacement user =
        place_by_geometry(computed, std::nullopt, {0, 0, 1000, 800}, {0, 0, 1000, 800}, 1.0);
    EXPECT_EQ(user.placement, computed);
    EXPECT_FALSE(user.user_position);
    EXPECT_FALSE(user.user_size);
    EXPECT_EQ(user.gravity, NorthWestGravity);
}

}  // namespace
