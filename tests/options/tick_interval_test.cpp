/*
 * Checks the reading of an update interval in seconds, which yields a quiet time and a longest
 * time of double that, or nullopt for text it refuses.
 */
#include "options/tick_interval.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using std::chrono::microseconds;

namespace {

TEST(TickInterval, TheDefaultIsHalfASecondOfQuietAndASecondAtMost) {
    EXPECT_EQ(TickInterval{}.quiet, microseconds(500000));
    EXPECT_EQ(TickInterval{}.longest, microseconds(1000000));
}

TEST(TickIntervalFrom, TakesPlainSecondsFromATenthToAnHourAndDoublesThemForTheLongest) {
    struct Case {
        const char* seconds;
        long long quiet_microseconds;
    };
    // 3600 seconds are 3,600,000,000 microseconds, beyond 32 bits, hence long long. 1.234567 must
    // come out exact to the microsecond.
    const std::vector<Case> cases = {
        {"0.1", 100000}, {"0.5", 500000},    {".25", 250000},       {"2", 2000000},
        {"2.", 2000000}, {"0.1000", 100000}, {"1.234567", 1234567}, {"3600", 3600000000LL}};
    for (const Case& c : cases) {
        const std::optional<TickInterval> interval = tick_interval_from(c.seconds);
        // Ends the test on a refusal, before the interval is dereferenced.
        ASSERT_TRUE(interval) << c.seconds;
        EXPECT_EQ(interval->quiet, microseconds(c.quiet_microseconds)) << c.seconds;
        EXPECT_EQ(interval->longest, microseconds(2 * c.quiet_microseconds)) << c.seconds;
    }
}

TEST(TickIntervalFrom, RefusesAnythingElse) {
    // 0.0999 and 3600.0001 lie just outside the range. Exponents, hex, inf and nan are refused
    // although strtod would read them.
    for (const char* seconds :
         {"", ".", "0", "0.0999", "0.09", "3600.0001", "7200", "-1", "+1", "1e1", "0x1", " 1", "1 ",
          "1,5", "1.2.3", "inf", "nan", "half", "1s"})
        EXPECT_EQ(tick_interval_from(seconds), std::nullopt) << "'" << seconds << "'";
}

}  // namespace
