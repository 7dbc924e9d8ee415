#include "app/sampling.hpp"

#include <gtest/gtest.h>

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

TEST(Sampling, AFailedReadFeedsNothingAndKeepsThePreviousSnapshot) {
    SamplingState state;
    TempFile stat(four_before);
    prime_sampling(state, stat.path());
    stat.rewrite("intr 0\n");
    EXPECT_FALSE(take_sample(state, stat.path()).has_value());
    stat.rewrite(four_after);
    std::optional<CpuSample> sample = take_sample(state, stat.path());
    ASSERT_TRUE(sample.has_value());
    EXPECT_NEAR(sample->mean, 50.0, 1e-9);
    EXPECT_FALSE(sample->count_changed);
}

TEST(Sampling, ALastingChangeOfTheLineCountResumesAtTheNextTick) {
    SamplingState state;
    TempFile stat(four_before);
    prime_sampling(state, stat.path());
    stat.rewrite(two_before);
    EXPECT_FALSE(take_sample(state, stat.path()).has_value());
    // Compared with the two-line snapshot the changed tick stored.
    stat.rewrite(two_after);
    std::optional<CpuSample> sample = take_sample(state, stat.path());
    ASSERT_TRUE(sample.has_value());
    EXPECT_EQ(sample->usage, (std::vector<double>{50.0, 100.0}));
    EXPECT_TRUE(sample->count_changed);
    std::optional<CpuSample> next = take_sample(state, stat.path());
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->usage, (std::vector<double>{0.0, 0.0}));
    EXPECT_FALSE(next->count_changed);
}

TEST(Sampling, AOneTickBlipOfTheLineCountFeedsNothingOnBothTicks) {
    SamplingState state;
    TempFile stat(four_before);
    prime_sampling(state, stat.path());
    stat.rewrite(two_after);
    EXPECT_FALSE(take_sample(state, stat.path()).has_value());
    stat.rewrite(four_after);
    EXPECT_FALSE(take_sample(state, stat.path()).has_value());
    // Like with like again: the four-line snapshot of the tick before.
    std::optional<CpuSample> sample = take_sample(state, stat.path());
    ASSERT_TRUE(sample.has_value());
    EXPECT_EQ(sample->usage, (std::vector<double>{0.0, 0.0, 0.0, 0.0}));
    EXPECT_TRUE(sample->count_changed);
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
