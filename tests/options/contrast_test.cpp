/*
 * Checks how a contrast word is turned into a Contrast, and what is reported when the word is
 * unknown. The environment reader falls back to normal and writes one line to the stream it is
 * given, which a helper captures in a temporary file; the plain name lookup returns nullopt
 * instead.
 */
#include "options/contrast.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

namespace {

// What contrast_from_environment gives for a value and writes to its stream.
struct Reading {
    Contrast contrast;
    std::string message;
};

Reading read_contrast(const char* value) {
    std::FILE* err = std::tmpfile();
    Reading reading{contrast_from_environment(value, err), {}};
    // The stream was just written to, so it must be repositioned before it can be read, and the
    // message starts at the beginning.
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
    // Unset and empty values give normal silently; a difference in case or a trailing space is
    // enough for a report that quotes the value unchanged.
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
        // A std::string must not be built from a null pointer, so the unset case gets a label.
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

}  // namespace
