#include "app/sampling.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_file.hpp"

namespace {

// Four processors whose non-idle share since the "before" snapshot is 20, 40,
// 60 and 80 percent of 100 ticks each.
const char* four_before = "cpu  0 0 0 0\ncpu0 0 0 0 0\ncpu1 0 0 0 0\ncpu2 0 0 0 0\ncpu3 0 0 0 0\n";
const char* four_after =
    "cpu  200 0 0 200\ncpu0 20 0 0 80\ncpu1 40 0 0 60\ncpu2 60 0 0 40\ncpu3 80 0 0 20\n";
// Two processors, 50 and 100 percent busy in between.
const char* two_before = "cpu0 0 0 0 0\ncpu1 0 0 0 0\n";
const char* two_after = "cpu0 50 0 0 50\ncpu1 100 0 0 0\n";

}  // namespace

TEST(Sampling, ReducesPerCoreUsageToItsMean) {
    SamplingState state;
    TempFile stat(four_before);
    prime_sampling(state, stat.path());
    stat.rewrite(four_after);
    std::optional<CpuSample> sample = take_sample(state, stat.path());
    ASSERT_TRUE(sample.has_value());
    ASSERT_EQ(sample->usage.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(sample->usage[i], 20.0 * (i + 1), 1e-9);
    EXPECT_NEAR(sample->mean, 50.0, 1e-9);
}

// Each processor's time by kind, and the total's as the mean of theirs.
TEST(Sampling, SplitsEachProcessorsTimeAndTheTotalByKind) {
    SamplingState state;
    // user nice system idle iowait irq softirq steal guest guest_nice
    TempFile stat("cpu0 0 0 0 0 0 0 0 0 0 0\ncpu1 0 0 0 0 0 0 0 0 0 0\n");
    prime_sampling(state, stat.path());
    stat.rewrite("cpu0 30 10 10 40 5 3 2 0 20 0\ncpu1 0 0 10 50 30 0 0 10 0 0\n");
    std::optional<CpuSample> sample = take_sample(state, stat.path());
    ASSERT_TRUE(sample.has_value());
    ASSERT_EQ(sample->kinds.size(), 2u);
    EXPECT_EQ(sample->kinds[0], (CpuTimeShares{40.0, 15.0, 5.0, 0.0}));
    EXPECT_EQ(sample->kinds[1], (CpuTimeShares{0.0, 10.0, 30.0, 10.0}));
    EXPECT_EQ(sample->mean_kinds, (CpuTimeShares{20.0, 12.5, 17.5, 5.0}));
    EXPECT_DOUBLE_EQ(sample->usage[0], 55.0);
    EXPECT_DOUBLE_EQ(sample->usage[1], 20.0);
}

TEST(Sampling, TheNewSnapshotReplacesThePreviousOne) {
    SamplingState state;
    TempFile stat(four_before);
    prime_sampling(state, stat.path());
    stat.rewrite(four_after);
    ASSERT_TRUE(take_sample(state, stat.path()).has_value());
    // Nothing changed since: every processor was idle, or rather, no time passed.
    std::optional<CpuSample> again = take_sample(state, stat.path());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->usage, (std::vector<double>{0.0, 0.0, 0.0, 0.0}));
}

TEST(Sampling, PrimingNeedsTwoReadsOfTheSameLength) {
    SamplingState state;
    TempFile stat(four_before);
    std::optional<CpuSample> primed = prime_sampling(state, stat.path());
    EXPECT_TRUE(state.enabled);
    ASSERT_TRUE(primed.has_value());
    EXPECT_EQ(primed->usage.size(), 4u);
    EXPECT_DOUBLE_EQ(primed->mean, 0.0);
}

// Ticks after priming with four idle processors: what /proc/stat holds at
// each, and the sample it gives (none, or the usage and whether it is the
// first after the number of processor lines changed).
TEST(Sampling, TicksAcrossFailedReadsAndChangesOfTheLineCount) {
    struct Tick {
        const char* stat;
        std::optional<std::vector<double>> usage;
        bool count_changed = false;
    };
    struct Script {
        const char* name;
        std::vector<Tick> ticks;
    };
    const Script scripts[] = {
        // A failed read keeps the previous snapshot.
        {"failed read", {{"intr 0\n", std::nullopt}, {four_after, {{20, 40, 60, 80}}}}},
        // The changed snapshot is stored, and the next tick compares with it.
        {"lasting change",
         {{two_before, std::nullopt}, {two_after, {{50, 100}}, true}, {two_after, {{0, 0}}}}},
        {"one-tick blip",
         {{two_after, std::nullopt},
          {four_after, std::nullopt},
          {four_after, {{0, 0, 0, 0}}, true}}},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        SamplingState state;
        TempFile stat(four_before);
        ASSERT_TRUE(prime_sampling(state, stat.path()).has_value());
        for (size_t t = 0; t < script.ticks.size(); ++t) {
            SCOPED_TRACE("tick " + std::to_string(t));
            const Tick& tick = script.ticks[t];
            stat.rewrite(tick.stat);
            std::optional<CpuSample> sample = take_sample(state, stat.path());
            ASSERT_EQ(sample.has_value(), tick.usage.has_value());
            if (!sample) continue;
            ASSERT_EQ(sample->usage.size(), tick.usage->size());
            for (size_t i = 0; i < sample->usage.size(); ++i)
                EXPECT_NEAR(sample->usage[i], (*tick.usage)[i], 1e-9);
            EXPECT_EQ(sample->count_changed, tick.count_changed);
        }
    }
}

TEST(Sampling, SnapshotsOfDifferentLengthsAtStartUpPrimeNothing) {
    SamplingState state;
    TempFile stat(four_before);
    auto processors_go_offline = [&] { stat.rewrite("cpu0 20 0 0 80\ncpu1 40 0 0 60\n"); };
    EXPECT_FALSE(prime_sampling(state, stat.path(), processors_go_offline).has_value());
    EXPECT_TRUE(state.enabled);
    // The first tick compares against the first snapshot.
    stat.rewrite(four_after);
    std::optional<CpuSample> sample = take_sample(state, stat.path());
    ASSERT_TRUE(sample.has_value());
    EXPECT_NEAR(sample->mean, 50.0, 1e-9);
    EXPECT_FALSE(sample->count_changed);
}

TEST(Sampling, AnUnreadableFirstSnapshotDisablesSamplingForGood) {
    SamplingState state;
    std::string missing = std::string(TEST_FIXTURES) + "/no_such_stat";
    EXPECT_FALSE(prime_sampling(state, missing.c_str()).has_value());
    EXPECT_FALSE(state.enabled);
    TempFile stat(four_after);
    EXPECT_FALSE(take_sample(state, stat.path()).has_value());
}

TEST(Sampling, AnEmptySnapshotHasMeanZero) {
    CpuSample sample = reduce_sample({}, {});
    EXPECT_TRUE(sample.usage.empty());
    EXPECT_EQ(sample.mean, 0.0);
}
