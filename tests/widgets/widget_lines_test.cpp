/*
 * Checks how a computed position becomes an X coordinate: the fraction is dropped towards zero,
 * values out of range stop at the nearest limit, and NaN becomes 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "widgets/widget_lines.hpp"

TEST(WidgetLines, CoordinatesAreTruncatedAndHeldWithinSixteenBits) {
    struct Case {
        double value;
        short coordinate;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {{12.9, 12},   {-12.9, -12},   {40000.0, 32767},  {-1e300, -32768},
                          {inf, 32767}, {-inf, -32768}, {std::nan(""), 0}, {32767.5, 32767}};
    for (const Case& c : cases) EXPECT_EQ(x_coordinate(c.value), c.coordinate) << c.value;
}
