#include "metrics/cpu_times.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "tests/support/temp_file.hpp"

namespace {

std::string fixture(const char* name) {
    return std::string(TEST_FIXTURES) + "/stat/" + name;
}

void expect_times(const std::vector<CpuTimes>& times, const std::vector<CpuTimes>& expected) {
    ASSERT_EQ(times.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(times[i].idle, expected[i].idle) << "entry " << i;
        EXPECT_EQ(times[i].total, expected[i].total) << "entry " << i;
    }
}

}  // namespace

TEST(ReadCpuTimes, ReadsProcessorLinesInFileOrderAndSkipsTheRest) {
    std::vector<CpuTimes> times;
    ASSERT_TRUE(read_cpu_times(times, fixture("four_cores").c_str()));
    expect_times(times,
                 {{13343292 + 6130, 1393280 + 32966 + 572056 + 13343292 + 6130 + 17875 + 23933},
                  {13412806 + 2907, 1335638 + 34007 + 474151 + 13412806 + 2907 + 2506 + 54434},
                  {10109104 + 3926, 3696138 + 113052 + 1106567 + 10109104 + 3926 + 2486 + 42321},
                  {9963281 + 3720, 3707097 + 110671 + 931945 + 9963281 + 3720 + 2328 + 54940}});
}

// cpu12 with ten counters, cpu7 with exactly four, cpu8 with three (skipped),
// "cpux" and "cpufreq" (skipped), cpu3 whose counters stop at a word, and
// cpu9 with seventeen, of which sixteen are read.
TEST(ReadCpuTimes, AppliesTheLabelAndCounterRules) {
    std::vector<CpuTimes> times;
    ASSERT_TRUE(read_cpu_times(times, fixture("odd_lines").c_str()));
    expect_times(times, {{4 + 5, 55}, {40, 100}, {5 + 5, 25}, {2, 16}});
}

TEST(ReadCpuTimes, OnlyTheAggregateLineGivesAnEmptyListAndFalse) {
    std::vector<CpuTimes> times{{1, 2}};
    EXPECT_FALSE(read_cpu_times(times, fixture("aggregate_only").c_str()));
    EXPECT_TRUE(times.empty());
}

TEST(ReadCpuTimes, MissingFileLeavesTheListUntouched) {
    std::vector<CpuTimes> times{{1, 2}, {3, 4}};
    EXPECT_FALSE(read_cpu_times(times, fixture("no_such_file").c_str()));
    expect_times(times, {{1, 2}, {3, 4}});
}

// The line is cut into pieces by the 1023-character reads. The second piece
// begins with text that looks like a processor line, but it is the middle of
// a line and must not be taken as one.
TEST(ReadCpuTimes, PiecesOfALongLineAreNotTakenAsLines) {
    std::string first = "cpu0 1 1 1 1";
    std::string long_line = first + std::string(1023 - first.size(), ' ') + "cpu5 9 9 9 9\n";
    TempFile file(long_line + "cpu1 2 2 2 2\n");
    std::vector<CpuTimes> times;
    ASSERT_TRUE(read_cpu_times(times, file.path()));
    expect_times(times, {{1, 4}, {2, 8}});
}

// A NUL byte ends what the line's counters are read from, but not the line:
// the next line is a line of its own.
TEST(ReadCpuTimes, ANulByteInsideALineDoesNotSwallowTheNextLine) {
    using namespace std::string_literals;
    TempFile file("cpu0 1 1 1 1\0 9 9\ncpu1 2 2 2 2\ncpu2 3\0 3 3 3\ncpu3 4 4 4 4\n"s);
    std::vector<CpuTimes> times;
    ASSERT_TRUE(read_cpu_times(times, file.path()));
    expect_times(times, {{1, 4}, {2, 8}, {4, 16}});
}

// Sums of huge counters wrap instead of overflowing (the sanitizer build
// checks that no signed overflow happens), and out-of-range text saturates.
TEST(ReadCpuTimes, HugeCountersAreWellDefined) {
    TempFile file(
        "cpu0 9223372036854775807 9223372036854775807 9223372036854775807 "
        "9223372036854775807 9223372036854775807\n"
        "cpu1 99999999999999999999 0 0 1\n");
    std::vector<CpuTimes> times;
    ASSERT_TRUE(read_cpu_times(times, file.path()));
    ASSERT_EQ(times.size(), 2u);
    EXPECT_EQ(times[0].idle, -2);              // 2 × (2^63 − 1) modulo 2^64
    EXPECT_EQ(times[0].total, LLONG_MAX - 4);  // 5 × (2^63 − 1) modulo 2^64
    EXPECT_EQ(times[1].total, LLONG_MIN);      // saturated 2^63 − 1, plus 1, wrapped
}

// A counter is what strtoll reads in base 10: any of the C locale's white
// space before it, one sign, digits; reading stops at the first text that
// is not such a number, and a value beyond long long is held at its limit.
TEST(ReadCpuTimes, CountersAreReadAsStrtollReadsThem) {
    struct Case {
        const char* line;
        CpuTimes expected;
    };
    const Case cases[] = {
        {"cpu0 +1 -2 3 4\n", {4, 6}},
        {"cpu0\t1\v2\f3\r4  5\n", {4 + 5, 15}},
        {"cpu0 1 2 3 4 +-5 6\n", {4, 10}},
        {"cpu0 1 2 3 4 - 5\n", {4, 10}},
        {"cpu0 1 2 3 4 5x6 7\n", {4 + 5, 15}},
        {"cpu0 1 2 3 -9223372036854775808 -9223372036854775809\n", {0, 6}},
        {"cpu0 18446744073709551616 0 0 1\n", {1, LLONG_MIN}},
        {"cpu0 -0 0 0 00000000000000000000000000000000007\n", {7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TempFile file(c.line);
        std::vector<CpuTimes> times;
        ASSERT_TRUE(read_cpu_times(times, file.path()));
        expect_times(times, {c.expected});
    }
}

// Through a file kept open, each snapshot is what a fresh reader would take:
// a file truncated in place to nothing is a file without processor lines, a
// file replaced is read anew, a file removed is one that cannot be opened.
TEST(ReadCpuTimes, AFileKeptOpenFollowsItsPath) {
    TempFile file("cpu0 1 1 1 1\ncpu1 2 2 2 2\n");
    OpenFile held;
    std::vector<CpuTimes> times;
    ASSERT_TRUE(read_cpu_times(times, held, file.path()));
    expect_times(times, {{1, 4}, {2, 8}});

    file.rewrite("");
    EXPECT_FALSE(read_cpu_times(times, held, file.path()));
    EXPECT_TRUE(times.empty());

    TempFile replacement("cpu0 3 3 3 3\n");
    ASSERT_EQ(std::rename(replacement.path(), file.path()), 0);
    ASSERT_TRUE(read_cpu_times(times, held, file.path()));
    expect_times(times, {{3, 12}});

    ASSERT_EQ(unlink(file.path()), 0);
    EXPECT_FALSE(read_cpu_times(times, held, file.path()));
    expect_times(times, {{3, 12}});
}

TEST(CpuUsagePercent, CoversTheRules) {
    struct Case {
        CpuTimes previous, current;
        double expected;
    };
    const Case cases[] = {
        {{100, 1000}, {150, 1100}, 50.0},
        {{100, 1000}, {100, 1000}, 0.0},  // no time passed
        {{100, 1000}, {300, 1100}, 0.0},  // more idle than total: would be −100
        {{100, 1000}, {100, 900}, 0.0},   // counters went backwards
        {{100, 1000}, {100, 1100}, 100.0},
        {{0, 0}, {25, 100}, 75.0},
        // Totals that wrap past the largest counter still give the true Δ of 100.
        {{0, LLONG_MAX}, {10, LLONG_MIN + 99}, 90.0},
        // Extreme differences are computed without overflow.
        {{LLONG_MAX, LLONG_MIN}, {LLONG_MIN, LLONG_MAX}, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(cpu_usage_percent(c.previous, c.current), c.expected)
            << c.previous.idle << "/" << c.previous.total << " -> " << c.current.idle << "/"
            << c.current.total;
}
