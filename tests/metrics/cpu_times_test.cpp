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

// The guest time in the ninth counter is not part of the total.
TEST(ReadCpuTimes, ReadsProcessorLinesInFileOrderAndSkipsTheRest) {
    std::vector<CpuTimes> times;
    ASSERT_TRUE(read_cpu_times(times, fixture("four_cores").c_str()));
    expect_times(times, {{13343292 + 6130, 1393280 + 32966 + 572056 + 13343292 + 6130 + 17875},
                         {13412806 + 2907, 1335638 + 34007 + 474151 + 13412806 + 2907 + 2506},
                         {10109104 + 3926, 3696138 + 113052 + 1106567 + 10109104 + 3926 + 2486},
                         {9963281 + 3720, 3707097 + 110671 + 931945 + 9963281 + 3720 + 2328}});
}

// cpu12 with ten counters, cpu7 with exactly four, cpu8 with three (skipped),
// "cpux" and "cpufreq" (skipped), cpu3 whose counters stop at a word, and
// cpu9 with seventeen, of which sixteen are read. The ninth and tenth
// counters, guest time, are left out of the total.
TEST(ReadCpuTimes, AppliesTheLabelAndCounterRules) {
    std::vector<CpuTimes> times;
    ASSERT_TRUE(read_cpu_times(times, fixture("odd_lines").c_str()));
    expect_times(times, {{4 + 5, 55 - 9 - 10}, {40, 100}, {5 + 5, 25}, {2, 16 - 2}});
}

// Real machines' lines with guest time, which the kernel has already counted
// in user (and guest_nice in nice) time: the total is every other counter.
TEST(ReadCpuTimes, GuestTimeIsCountedOnceInRealSamples) {
    struct Case {
        const char* file;
        size_t processors;
        CpuTimes first;  // idle and total of the first processor
    };
    const Case cases[] = {
        // cpu0 44490 19 21045 1087069 220 1 3410 0 2 1
        {"real/node_exporter", 8, {1087069 + 220, 44490 + 19 + 21045 + 1087069 + 220 + 1 + 3410}},
        // cpu0 89382 2 40119 1319870 3525 0 55 0 46961: nine counters
        {"real/pcp_cgroups_root_001", 8, {1319870 + 3525, 89382 + 2 + 40119 + 1319870 + 3525 + 55}},
        // cpu0 91234 540 65215 226182098 3889 0 97 0 38056 0
        {"real/pcp_meminfo_root_002",
         32,
         {226182098 + 3889, 91234 + 540 + 65215 + 226182098 + 3889 + 97}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<CpuTimes> times;
        ASSERT_TRUE(read_cpu_times(times, fixture(c.file).c_str()));
        ASSERT_EQ(times.size(), c.processors);
        EXPECT_EQ(times[0].idle, c.first.idle);
        EXPECT_EQ(times[0].total, c.first.total);
    }
}

// Every core busy 48 % of the time, all of it running guests: 48 %, not the
// 65 % that counting the guest time twice would give.
TEST(CpuUsagePercent, AMachineRunningGuestsIsAsBusyAsItsUserTime) {
    TempFile before("cpu0 1000 0 0 1000 0 0 0 0 1000 0\ncpu1 0 0 0 0 0 0 0 0 0 0\n");
    TempFile after("cpu0 1048 0 0 1052 0 0 0 0 1048 0\ncpu1 40 8 0 52 0 0 0 0 40 8\n");
    std::vector<CpuTimes> previous, current;
    ASSERT_TRUE(read_cpu_times(previous, before.path()));
    ASSERT_TRUE(read_cpu_times(current, after.path()));
    ASSERT_EQ(current.size(), 2u);
    EXPECT_DOUBLE_EQ(cpu_usage_percent(previous[0], current[0]), 48.0);
    EXPECT_DOUBLE_EQ(cpu_usage_percent(previous[1], current[1]), 48.0);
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

// The split by kind of real machines' time: user with nice, system with irq
// and softirq, I/O wait and steal, each a share of all the time that passed.
TEST(CpuTimeShares, SplitsRealSamplesByKind) {
    struct Case {
        const char* previous_file;  // nullptr: since boot
        const char* current_file;
        size_t processor;
        CpuTimeShares expected;
    };
    auto percent = [](double part, double whole) { return part / whole * 100.0; };
    // cpu0 10600 331675 5802 352894 4235 3243 9600, then
    // cpu0 10684 331676 5869 355816 4235 3253 9620: 3104 ticks in all.
    const double root6_to_root7 = 84 + 1 + 67 + 2922 + 0 + 10 + 20;
    // cpu8 1635 33 2345 1098 0 264 53 100 150 25: guest left out.
    const double root5_cpu8 = 1635 + 33 + 2345 + 1098 + 264 + 53 + 100;
    // cpu1 6858 4870 1632 33716510 12327 0 235 1765 0 0
    const double gopsutil_cpu1 = 6858 + 4870 + 1632 + 33716510 + 12327 + 235 + 1765;
    const Case cases[] = {
        {"real/sysstat_root6",
         "real/sysstat_root7",
         0,
         {percent(85, root6_to_root7), percent(67 + 10 + 20, root6_to_root7), 0.0, 0.0}},
        {nullptr,
         "real/sysstat_root5",
         8,
         {percent(1635 + 33, root5_cpu8), percent(2345 + 264 + 53, root5_cpu8), 0.0,
          percent(100, root5_cpu8)}},
        {nullptr,
         "real/gopsutil_424",
         1,
         {percent(6858 + 4870, gopsutil_cpu1), percent(1632 + 235, gopsutil_cpu1),
          percent(12327, gopsutil_cpu1), percent(1765, gopsutil_cpu1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current_file);
        std::vector<CpuTimes> current;
        ASSERT_TRUE(read_cpu_times(current, fixture(c.current_file).c_str()));
        std::vector<CpuTimes> previous(current.size());
        if (c.previous_file != nullptr) {
            ASSERT_TRUE(read_cpu_times(previous, fixture(c.previous_file).c_str()));
        }
        ASSERT_GT(current.size(), c.processor);
        const CpuTimeShares shares = cpu_time_shares(previous[c.processor], current[c.processor]);
        EXPECT_DOUBLE_EQ(shares.user, c.expected.user);
        EXPECT_DOUBLE_EQ(shares.system, c.expected.system);
        EXPECT_DOUBLE_EQ(shares.iowait, c.expected.iowait);
        EXPECT_DOUBLE_EQ(shares.steal, c.expected.steal);
        // The busy kinds make up the usage.
        EXPECT_NEAR(shares.user + shares.system + shares.steal,
                    cpu_usage_percent(previous[c.processor], current[c.processor]), 1e-9);
    }
}

// No time passed or the counters went backwards: no share; a kind whose own
// counter went backwards has none, and none exceeds the whole.
TEST(CpuTimeShares, HoldsEveryShareWithinZeroToOneHundred) {
    const CpuTimes previous{100, 1000, 300, 200, 50, 10};
    EXPECT_EQ(cpu_time_shares(previous, previous), CpuTimeShares{});
    EXPECT_EQ(cpu_time_shares(previous, CpuTimes{100, 900, 300, 200, 50, 10}), CpuTimeShares{});
    EXPECT_EQ(cpu_time_shares(previous, CpuTimes{150, 1100, 290, 400, 60, 10}),
              (CpuTimeShares{0.0, 100.0, 10.0, 0.0}));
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
