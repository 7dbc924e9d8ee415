// The pieces of a track that time by kind fills, without a server.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include "widgets/time_by_kind.hpp"

#include <vector>

namespace {

const KindColours colours{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
const Rect track{10, 5, 200, 8};

}  // namespace

// User, system and steal from the left, I/O wait after them; each end
// rounded from the track's start, so the pieces add up to the shares.
TEST(KindSegments, BusyKindsFirstThenIoWaitEachToItsRoundedEnd) {
    struct Case {
        const char* name;
        CpuTimeShares shares;
        int gap;
        std::vector<KindSegment> expected;
    };
    const Case cases[] = {
        {"every kind",
         {.user = 40, .system = 20, .iowait = 10, .steal = 5},
         0,
         {{{10, 5, 80, 8}, colours.user},
          {{90, 5, 40, 8}, colours.system},
          {{130, 5, 10, 8}, colours.steal},
          {{140, 5, 20, 8}, colours.iowait}}},
        {"with a gap",
         {.user = 40, .system = 20, .iowait = 10, .steal = 5},
         1,
         {{{10, 5, 80, 8}, colours.user},
          {{91, 5, 39, 8}, colours.system},
          {{131, 5, 9, 8}, colours.steal},
          {{141, 5, 19, 8}, colours.iowait}}},
        // 0.3 % of 200 pixels rounds to one, which the gap then takes.
        {"a sliver the gap takes",
         {.user = 50, .system = 0.3, .iowait = 0, .steal = 0},
         1,
         {{{10, 5, 100, 8}, colours.user}}},
        {"rounded ends",
         {.user = 10.2, .system = 10.2, .iowait = 0, .steal = 0.5},
         0,
         {{{10, 5, 20, 8}, colours.user},
          {{30, 5, 21, 8}, colours.system},
          {{51, 5, 1, 8}, colours.steal}}},
        {"idle", {}, 0, {}},
        {"more than the whole",
         {.user = 90, .system = 30, .iowait = 10, .steal = 0},
         0,
         {{{10, 5, 180, 8}, colours.user}, {{190, 5, 20, 8}, colours.system}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kind_segments(track, c.shares, colours, c.gap, false), c.expected) << c.name;
}

TEST(KindSegments, UpwardTheyStackFromTheBottom) {
    const Rect tile{0, 100, 10, 20};
    const std::vector<KindSegment> expected{{{0, 112, 10, 8}, colours.user},
                                            {{0, 110, 10, 2}, colours.system},
                                            {{0, 105, 10, 5}, colours.iowait}};
    EXPECT_EQ(
        kind_segments(tile, {.user = 40, .system = 10, .iowait = 25, .steal = 0}, colours, 0, true),
        expected);
}
