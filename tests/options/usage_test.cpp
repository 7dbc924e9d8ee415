/*
 * Captures what print_usage writes to stdout as one string, then checks that string twice: its
 * shape, line by line, and its content, by substring searches against a fixed word list and the
 * two resource tables.
 */
#include "options/usage.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "options/resources.hpp"
#include "tests/support/captured_stdout.hpp"

namespace {

TEST(Usage, FitsOneScreenAndNamesEveryOptionVariableAndResource) {
    const std::string usage = captured_stdout([] { print_usage(stdout); });
    std::istringstream lines(usage);
    int count = 0;
    // getline drops the newline, so a line of exactly 80 characters passes and one of 81 fails;
    // count ends as the number of lines, blank ones included.
    for (std::string line; std::getline(lines, line); ++count) EXPECT_LE(line.size(), 80u) << line;
    EXPECT_LE(count, 24);
    // The line count can't show this, since getline also yields a last line that lacks its
    // newline.
    EXPECT_TRUE(usage.ends_with("\n"));
    for (const char* word : {"--theme NAME",
                             "--theme=NAME",
                             "--render-mode MODE",
                             "--render-mode=MODE",
                             "--prerender",
                             "--contrast high|normal",
                             "-display NAME",
                             "--display",
                             "-geometry",
                             "-name NAME",
                             "-title NAME",
                             "-iconic",
                             "-xrm",
                             "-update SECONDS",
                             "at most 2x (0.1-3600)",
                             "--help",
                             "--version",
                             "DISPLAY",
                             "Escape",
                             " q "})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    // Read from the table itself, so a setting added there fails here until the usage text
    // mentions both its variable and its name.
    for (const ResourceSetting& setting : resource_settings) {
        EXPECT_NE(usage.find(setting.variable), std::string::npos) << setting.variable;
        EXPECT_NE(usage.find(std::string(setting.name)), std::string::npos) << setting.name;
    }
    // For these settings only the name is looked for.
    for (const ResourceSetting& setting : window_resource_settings)
        EXPECT_NE(usage.find(std::string(setting.name)), std::string::npos) << setting.name;
}

}  // namespace
