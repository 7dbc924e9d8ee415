/*
 * Checks how X resources stand in for settings that the environment or the command line left open.
 * variable_value turns the text of one resource into the text for its variable, or says what was
 * wanted instead. The two fill functions ask a lookup callback for each resource they need, then
 * write to the environment or to a ToolkitOptions, and report bad values on a stream. The tests
 * play the resource database with small lambdas and read the reports back from temporary files.
 * The environment is shared by the process, so the variables are cleared before the fill that
 * depends on them.
 */
#include "options/resources.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Returns a reference to the entry in resource_settings. A misspelt name in a test table throws,
// which fails the test instead of checking the wrong setting.
const ResourceSetting& setting_named(const std::string& name) {
    for (const ResourceSetting& setting : resource_settings)
        if (setting.name == name) return setting;
    throw std::invalid_argument(name);
}

TEST(VariableValue, TakesWhatTheVariablesReadersTake) {
    struct Case {
        const char* resource;
        const char* value;
        std::optional<std::string> variable;
    };
    // Surrounding blanks are dropped, and booleans come out as on or off whatever their case:
    // "False", "no" and "0" all become "off". Other words keep their spelling, so prerender is not
    // rewritten to retained. An empty theme is a valid value, not a missing one.
    const std::vector<Case> cases = {
        {"theme", "nord", "nord"},
        {"theme", "  solarized-light\t", "solarized-light"},
        {"theme", "", ""},
        {"renderMode", "immediate", "immediate"},
        {"renderMode", "prerender", "prerender"},
        {"scale", "1.5", "1.5"},
        {"scale", " 2 ", "2"},
        {"contrast", "high", "high"},
        {"contrast", "normal", "normal"},
        {"rounded", "False", "off"},
        {"rounded", "no", "off"},
        {"rounded", "0", "off"},
        {"rounded", "ON", "on"},
        {"rounded", "yes", "on"},
        {"noCache", "true", "on"},
        {"noCache", "1", "on"},
        {"noCache", "Off", "off"},
    };
    for (const Case& c : cases) {
        VariableValue value = variable_value(setting_named(c.resource), c.value);
        EXPECT_EQ(value.value, c.variable) << c.resource << ": " << c.value;
        // An accepted value leaves wanted empty; a refused one leaves value empty and fills
        // wanted.
        EXPECT_EQ(value.wanted, "") << c.resource << ": " << c.value;
    }
}

TEST(VariableValue, SaysWhatAnythingElseShouldHaveBeen) {
    struct Case {
        const char* resource;
        const char* value;
        const char* wanted;
    };
    // Outside the booleans case matters, so "Nord" and "High" are refused. Empty text is refused
    // for renderMode and noCache although theme takes it, and a number with trailing text such as
    // "2x" is not cut down to 2.
    const std::vector<Case> cases = {
        {"theme", "Nord", "a name --theme lists"},
        {"renderMode", "Dirty", "immediate|dirty|retained"},
        {"renderMode", "", "immediate|dirty|retained"},
        {"scale", "5", "a number from 1 to 4"},
        {"scale", "2x", "a number from 1 to 4"},
        {"contrast", "High", "high|normal"},
        {"rounded", "maybe", "true|false"},
        {"noCache", "", "true|false"},
        {"noCache", "onn", "true|false"},
    };
    for (const Case& c : cases) {
        VariableValue value = variable_value(setting_named(c.resource), c.value);
        EXPECT_EQ(value.value, std::nullopt) << c.resource << ": " << c.value;
        EXPECT_EQ(value.wanted, c.wanted) << c.resource << ": " << c.value;
    }
}

// The stream still stands at the end of what was written, so it is rewound first; C also requires
// a repositioning between writing and reading. The character is held in an int to keep EOF apart
// from every byte value.
std::string read_back(std::FILE* stream) {
    std::string text;
    std::rewind(stream);
    for (int c; (c = std::fgetc(stream)) != EOF;) text += static_cast<char>(c);
    return text;
}

// The environment is consulted in full before the resources: a variable set
// to anything, empty or a value its reader ignores, keeps it.
TEST(FillVariablesFromResources, FillsOnlyTheVariablesThatAreUnset) {
    const std::map<std::string, std::string> database = {
        {"theme", "nord"}, {"renderMode", "dirty"}, {"rounded", "false"}, {"noCache", "perhaps  "},
        {"scale", "2"},    {"contrast", "high"},    {"kinds", " Yes"}};
    // Clears whatever the test program was started with, so that just the two variables set below
    // count as given.
    for (const ResourceSetting& setting : resource_settings) unsetenv(setting.variable);
    setenv("PANELKIT_THEME", "", 1);
    // Not a valid mode, yet it still keeps the dirty of the database out.
    setenv("PANELKIT_RENDER_MODE", "fast", 1);
    std::vector<std::string> asked;
    std::FILE* err = std::tmpfile();
    fill_variables_from_resources(
        [&](const ResourceSetting& setting) -> std::optional<std::string> {
            asked.push_back(setting.name);
            // at() throws for a name missing from the map, so a newly added setting that gets
            // looked up here fails the test until the map covers it.
            return database.at(setting.name);
        },
        err);
    EXPECT_STREQ(std::getenv("PANELKIT_THEME"), "");
    EXPECT_STREQ(std::getenv("PANELKIT_RENDER_MODE"), "fast");
    EXPECT_STREQ(std::getenv("PANELKIT_ROUNDED"), "off");
    // "perhaps  " is no boolean, so the variable stays unset rather than receiving a default.
    EXPECT_EQ(std::getenv("PANELKIT_NO_CACHE"), nullptr);
    EXPECT_STREQ(std::getenv("PANELKIT_SCALE"), "2");
    EXPECT_STREQ(std::getenv("PANELKIT_CONTRAST"), "high");
    EXPECT_STREQ(std::getenv("PANELKIT_KINDS"), "on");
    // A variable the environment sets needs no resource at all.
    EXPECT_EQ(asked,
              (std::vector<std::string>{"rounded", "noCache", "scale", "contrast", "kinds"}));
    // The report quotes the resource as it was found, with its trailing blanks.
    EXPECT_EQ(read_back(err),
              "cpu-dashboard: ignoring resource noCache 'perhaps  ' (want true|false)\n");
    std::fclose(err);

    // A database without the resources leaves the variables unset.
    for (const ResourceSetting& setting : resource_settings) unsetenv(setting.variable);
    // Without a stream argument the default one is used. Each lookup finds nothing, so there is
    // nothing to report either.
    fill_variables_from_resources([](const ResourceSetting&) { return std::nullopt; });
    for (const ResourceSetting& setting : resource_settings)
        EXPECT_EQ(std::getenv(setting.variable), nullptr) << setting.variable;
}

// The command line's geometry, iconic start and title win; a resource only
// fills in what it left out.
TEST(FillWindowOptionsFromResources, FillsWhatTheCommandLineLeftOut) {
    struct Case {
        std::map<std::string, std::string> database;
        ToolkitOptions given;
        std::optional<Geometry> geometry;
        bool iconic;
        std::optional<std::string> title;
        std::string err;
    };
    // Stands for a command line that set all three options; the cases that start from it must come
    // out unchanged.
    ToolkitOptions from_command_line;
    from_command_line.geometry = parse_geometry("10x10");
    from_command_line.iconic = true;
    from_command_line.title = "given";
    const std::map<std::string, std::string> all = {
        {"geometry", " 300x200-0+5 "}, {"iconic", "Yes"}, {"title", " Spaced  "}};
    // Blanks around the geometry are ignored, while those of the title belong to it. An iconic
    // resource of "0" does not undo an iconic start from the command line. An empty title is still
    // a title, distinct from nullopt. Bad values are reported in turn and leave their options as
    // they were.
    const std::vector<Case> cases = {
        {{}, {}, std::nullopt, false, std::nullopt, ""},
        {all, {}, parse_geometry("300x200-0+5"), true, " Spaced  ", ""},
        {all, from_command_line, parse_geometry("10x10"), true, "given", ""},
        {{{"iconic", "0"}}, from_command_line, parse_geometry("10x10"), true, "given", ""},
        {{{"iconic", "off"}, {"title", ""}}, {}, std::nullopt, false, "", ""},
        {{{"geometry", "0x0"}, {"iconic", "iconic"}},
         {},
         std::nullopt,
         false,
         std::nullopt,
         "cpu-dashboard: ignoring resource geometry '0x0' (want [WIDTHxHEIGHT][{+-}X{+-}Y])\n"
         "cpu-dashboard: ignoring resource iconic 'iconic' (want true|false)\n"},
    };
    for (const Case& c : cases) {
        // Works on a copy, since the cases are const and the call changes the options.
        ToolkitOptions options = c.given;
        std::FILE* err = std::tmpfile();
        fill_window_options_from_resources(
            [&](const ResourceSetting& setting) -> std::optional<std::string> {
                auto found = c.database.find(setting.name);
                // An absent resource is an ordinary answer here, so it yields nullopt instead of
                // throwing.
                if (found == c.database.end()) return std::nullopt;
                return found->second;
            },
            options, err);
        EXPECT_EQ(options.geometry, c.geometry);
        EXPECT_EQ(options.iconic, c.iconic);
        EXPECT_EQ(options.title, c.title);
        EXPECT_EQ(read_back(err), c.err);
        std::fclose(err);
    }
}

// -update wins over the update resource, which fills it in when the
// command line left it out; a bad one is reported and left out.
TEST(FillWindowOptionsFromResources, TheUpdateResourceStandsBeneathTheOption) {
    using std::chrono::milliseconds;
    struct Case {
        std::optional<std::string> option;
        std::optional<std::string> resource;
        std::optional<milliseconds> quiet;
        std::string err;
    };
    // With 0.1 given as the option, even the unusable resource "often" causes no report. Without
    // the option, "0" and "" are each reported and the interval stays unset.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, std::nullopt, ""},
        {std::nullopt, " 2\t", milliseconds(2000), ""},
        {"0.1", "2", milliseconds(100), ""},
        {"0.1", "often", milliseconds(100), ""},
        {std::nullopt, "0", std::nullopt,
         "cpu-dashboard: ignoring resource update '0' (want seconds from 0.1 to 3600)\n"},
        {std::nullopt, "", std::nullopt,
         "cpu-dashboard: ignoring resource update '' (want seconds from 0.1 to 3600)\n"},
    };
    for (const Case& c : cases) {
        ToolkitOptions options;
        if (c.option) options.update = tick_interval_from(*c.option);
        std::FILE* err = std::tmpfile();
        fill_window_options_from_resources(
            [&](const ResourceSetting& setting) -> std::optional<std::string> {
                // Other resources are answered with nullopt, so a report can come from update
                // alone.
                if (std::string(setting.name) == "update") return c.resource;
                return std::nullopt;
            },
            options, err);
        SCOPED_TRACE(c.resource.value_or("no resource"));
        // Has to stop the test on a mismatch, because the lines below dereference the interval.
        ASSERT_EQ(options.update.has_value(), c.quiet.has_value());
        if (c.quiet) {
            EXPECT_EQ(options.update->quiet, *c.quiet);
            // The longest wait is twice the quiet one: resource " 2" followed by a tab gives 2000
            // ms and 4000 ms.
            EXPECT_EQ(options.update->longest, 2 * *c.quiet);
        }
        EXPECT_EQ(read_back(err), c.err);
        std::fclose(err);
    }
}

}  // namespace
