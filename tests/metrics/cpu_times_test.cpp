#include "metrics/cpu_times.hpp"
#include <gtest/gtest.h>
TEST(CpuTimes, Placeholder) { EXPECT_TRUE(true); }
