/*
 * Checks the warnings for arguments that nothing else has claimed.
 */
#include "options/unknown_arguments.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/captured_stdout.hpp"

namespace {

TEST(ReportUnknownArguments, NamesEachOnceInOrderOptionsApartFromWords) {
    // The repeats of -fg and red are not reported again. A lone dash and an empty string count as
    // words, not options.
    const std::vector<std::string> arguments{"-fg", "red", "--them", "-fg", "-", "", "nord", "red"};
    EXPECT_EQ(written_by([&](std::FILE* err) { report_unknown_arguments(arguments, err); }),
              "cpu-dashboard: ignoring unknown option '-fg'\n"
              "cpu-dashboard: ignoring argument 'red'\n"
              "cpu-dashboard: ignoring unknown option '--them'\n"
              "cpu-dashboard: ignoring argument '-'\n"
              "cpu-dashboard: ignoring argument ''\n"
              "cpu-dashboard: ignoring argument 'nord'\n");
    // Without arguments nothing at all is written.
    EXPECT_EQ(written_by([](std::FILE* err) { report_unknown_arguments({}, err); }), "");
}

}  // namespace
