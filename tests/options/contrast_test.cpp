/*
 * Checks how a contrast is chosen from an environment value, a single word and a list of command
 * line arguments. A bad environment value falls back to normal contrast and is reported on the
 * stream passed in, which read_contrast turns into a string to compare. A bad command line word
 * makes the call return false with an error text instead. The command line cases also check what
 * remains of the argument list, since the options taken are removed from it in place.
 */
#include "options/contrast.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// What contrast_from_environment gives for a value and writes to its stream.
struct Reading {
    Contrast contrast;
    std::string message;
};

Reading read_contrast(const char* value) {
    std::FILE* err = std::tmpfile();
    Reading reading{contrast_from_environment(value, err), {}};
    // Writing left the position at the end of the file, and C requires a reposition between
    // writing and reading on the same stream.
    std::rewind(err);
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, err) != nullptr) reading.message += buffer;
    std::fclose(err);
    return reading;
}

TEST(ContrastFromEnvironment, HighAsksForTheReadableColoursAndABadWordIsReported) {
    struct Case {
        const char* value;
        Contrast contrast;
        const char* message;
    };
    // Unset and empty values are silent. Matching is exact, so 'High' and 'high ' are both
    // refused, and the quotes in the message make the trailing space visible.
    const Case cases[] = {
        {nullptr, Contrast::normal, ""},
        {"", Contrast::normal, ""},
        {"high", Contrast::high, ""},
        {"normal", Contrast::normal, ""},
        {"High", Contrast::normal,
         "cpu-dashboard: ignoring PANELKIT_CONTRAST 'High' (want high|normal)\n"},
        {"high ", Contrast::normal,
         "cpu-dashboard: ignoring PANELKIT_CONTRAST 'high ' (want high|normal)\n"},
        {"1", Contrast::normal,
         "cpu-dashboard: ignoring PANELKIT_CONTRAST '1' (want high|normal)\n"},
    };
    for (const Case& c : cases) {
        const Reading reading = read_contrast(c.value);
        // A std::string cannot be built from a null pointer, so the unset case needs a label of
        // its own.
        const std::string shown = c.value != nullptr ? c.value : "(unset)";
        EXPECT_EQ(reading.contrast, c.contrast) << shown;
        EXPECT_EQ(reading.message, c.message) << shown;
    }
}

TEST(ContrastNamed, ComparesExactly) {
    EXPECT_EQ(contrast_named("high"), Contrast::high);
    EXPECT_EQ(contrast_named("normal"), Contrast::normal);
    EXPECT_EQ(contrast_named("HIGH"), std::nullopt);
    EXPECT_EQ(contrast_named(""), std::nullopt);
}

TEST(TakeContrastOptions, TakesEachFormAndLeavesTheRestInOrder) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<Contrast> asked;
        std::vector<std::string> left;
    };
    // The last option wins: high and then normal gives normal, with --theme left between them. In
    // the last case the leading --contrast stands in the program name's place and is not read as
    // an option, while --contrasts merely shares the prefix.
    const std::vector<Case> cases = {
        {{"cpu-dashboard"}, std::nullopt, {"cpu-dashboard"}},
        {{"cpu-dashboard", "--contrast", "high", "x"}, Contrast::high, {"cpu-dashboard", "x"}},
        {{"cpu-dashboard", "--contrast=high", "--theme", "--contrast", "normal"},
         Contrast::normal,
         {"cpu-dashboard", "--theme"}},
        {{"--contrast", "--contrast=high", "--contrasts"},
         Contrast::high,
         {"--contrast", "--contrasts"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        std::optional<Contrast> asked;
        std::string error;
        ASSERT_TRUE(take_contrast_options(arguments, asked, error)) << error;
        EXPECT_EQ(asked, c.asked) << c.arguments.back();
        EXPECT_EQ(arguments, c.left);
    }
}

TEST(TakeContrastOptions, AMissingOrUnknownWordIsAnError) {
    // The argument after a bare --contrast is its word even when it looks like an option. With two
    // mistakes the first one is reported, here the empty word before the missing one.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"cpu-dashboard", "--contrast"}, "--contrast needs high|normal"},
        {{"cpu-dashboard", "--contrast", "High"}, "invalid --contrast 'High' (want high|normal)"},
        {{"cpu-dashboard", "--contrast=", "--contrast"},
         "invalid --contrast '' (want high|normal)"},
        {{"cpu-dashboard", "--contrast", "--contrast=high"},
         "invalid --contrast '--contrast=high' (want high|normal)"},
    };
    for (const auto& [arguments, message] : cases) {
        std::vector<std::string> taken = arguments;
        std::optional<Contrast> asked;
        std::string error;
        EXPECT_FALSE(take_contrast_options(taken, asked, error));
        EXPECT_EQ(error, message);
    }
}

}  // namespace
