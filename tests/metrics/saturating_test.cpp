/*
 * Checks that converting a double to a signed integer type drops the fraction, stops at the target
 * type's limits and turns NaN into 0.
 */
#include "metrics/saturating.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(SaturatingTruncate, TowardZeroAndHeldInRange) {
    EXPECT_EQ(saturating_truncate<int>(2.99), 2);
    EXPECT_EQ(saturating_truncate<int>(-2.99), -2);
    EXPECT_EQ(saturating_truncate<int>(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(saturating_truncate<int>(-1e300), std::numeric_limits<int>::min());
    EXPECT_EQ(saturating_truncate<int>(nan), 0);
}

TEST(SaturatingTruncate, EveryTargetTypeKeepsItsOwnLimits) {
    EXPECT_EQ(saturating_truncate<short>(32767.5), 32767);
    // Lies below the smallest short, yet dropping the fraction brings it to exactly that limit.
    EXPECT_EQ(saturating_truncate<short>(-32768.9), -32768);
    EXPECT_EQ(saturating_truncate<short>(-inf), -32768);
    // This is 2^32, whose low 32 bits are zero, so a conversion that wrapped would give 0 instead
    // of the maximum.
    EXPECT_EQ(saturating_truncate<int32_t>(4294967296.0), std::numeric_limits<int32_t>::max());
    // One below the limit after truncation: rounding or clamping too early would give 2147483647.
    EXPECT_EQ(saturating_truncate<int32_t>(2147483646.9), 2147483646);
    // 2^63 is the nearest double to the largest int64; it must not overflow.
    EXPECT_EQ(saturating_truncate<int64_t>(9223372036854775807.0),
              std::numeric_limits<int64_t>::max());
    EXPECT_EQ(saturating_truncate<int64_t>(inf), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(saturating_truncate<int64_t>(nan), 0);
}

}  // namespace
