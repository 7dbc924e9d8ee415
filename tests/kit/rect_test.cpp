// Rectangles' intersection and union, exact to the pixel, also where a
// corner plus its extent passes the end of int's range.

#include <gtest/gtest.h>

#include <limits>

#include "kit/rect.hpp"

namespace {

constexpr int most = std::numeric_limits<int>::max();

struct Case {
    Rect a, b;
    Rect both;     // intersection
    Rect holding;  // bounding_box
};

}  // namespace

TEST(Rect, IntersectionAndUnionOfTwoRectangles) {
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}, {0, 0, 15, 15}},
        // Touching edges share no pixel.
        {{0, 0, 10, 10}, {10, 0, 10, 10}, {}, {0, 0, 20, 10}},
        // One inside the other.
        {{-5, -5, 30, 30}, {2, 3, 4, 5}, {2, 3, 4, 5}, {-5, -5, 30, 30}},
        // An empty one meets nothing and adds nothing.
        {{0, 0, 0, 10}, {0, 0, 10, 10}, {}, {0, 0, 10, 10}},
        // Far edges past int's range: the box reaching there is held to it.
        {{most - 10, 0, 100, 10},
         {most - 20, 5, 15, 100},
         {most - 10, 5, 5, 5},
         {most - 20, 0, 110, 105}},
        {{2102744943, 0, 44739243, 1}, {0, 0, 1024, 768}, {}, {0, 0, most, 768}},
        {{-most, 0, most, 1}, {0, 0, most, 1}, {}, {-most, 0, most, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.a.x << "," << c.a.y << " " << c.a.width << "x" << c.a.height << " and "
                     << c.b.x << "," << c.b.y << " " << c.b.width << "x" << c.b.height);
        EXPECT_EQ(intersection(c.a, c.b), c.both);
        EXPECT_EQ(intersection(c.b, c.a), c.both);
        EXPECT_EQ(intersects(c.a, c.b), !is_empty(c.both));
        EXPECT_EQ(bounding_box(c.a, c.b), c.holding);
    }
}
