/*
 * Checks the options in X toolkit style and the texts derived from them. take_toolkit_options
 * walks the argument vector once, stores what it recognizes in a ToolkitOptions, passes the rest
 * on in order and stops with a message at the first error. The smaller tests cover what later uses
 * those results: the window title, the form of a resource line and the message for a display that
 * cannot be opened.
 */
#include "options/toolkit_options.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/argument_vector.hpp"

namespace {

TEST(TakeToolkitOptions, TakesEachOptionWithItsValueAndLeavesTheRestInOrder) {
    // A value is taken as it stands even when it looks like an option: --render-mode becomes a
    // name and the second -name a title. Repeated options replace the earlier value, so the
    // display ends as host:1.0, while -xrm lines add up in order.
    Argv argv({"--theme",
               "nord",
               "-display",
               ":3",
               "-geometry",
               "300x200-0+5",
               "-name",
               "--render-mode",
               "-iconic",
               "-xrm",
               "*theme: dracula",
               "stray",
               "-xrm",
               "cpu-dashboard.scale:2",
               "--display",
               "host:1.0",
               "-name",
               "second",
               "-title",
               "-name",
               "-title",
               "A title",
               "-update",
               "2",
               "-update",
               "0.25"});
    ToolkitOptions options;
    std::vector<std::string> remaining;
    std::string error;
    ASSERT_TRUE(take_toolkit_options(argv.argc(), argv.argv(), options, remaining, error)) << error;
    EXPECT_EQ(remaining, (std::vector<std::string>{"cpu-dashboard", "--theme", "nord", "stray"}));
    EXPECT_EQ(options.display, "host:1.0");
    EXPECT_EQ(options.geometry, parse_geometry("300x200-0+5"));
    EXPECT_EQ(options.instance_name, "second");
    EXPECT_EQ(options.title, "A title");
    EXPECT_TRUE(options.iconic);
    EXPECT_EQ(options.resource_lines,
              (std::vector<std::string>{"*theme: dracula", "cpu-dashboard.scale:2"}));
    ASSERT_TRUE(options.update);
    // The 0.25 replaces the earlier 2, giving 250 ms of quiet and twice that at most.
    EXPECT_EQ(options.update->quiet, std::chrono::milliseconds(250));
    EXPECT_EQ(options.update->longest, std::chrono::milliseconds(500));
    EXPECT_EQ(options.request, InfoRequest::none);
}

TEST(TakeToolkitOptions, WithoutThemChangesNothing) {
    // Near misses stay ordinary arguments. --display is accepted with two dashes, but --name,
    // --iconic and --update are not, and a longer word such as -displays does not count as
    // -display.
    Argv argv({"--render-mode", "dirty", "-x", "--name", "-displays", "--iconic", "-geometryx",
               "--update", "-updates"});
    ToolkitOptions options;
    std::vector<std::string> remaining;
    std::string error;
    ASSERT_TRUE(take_toolkit_options(argv.argc(), argv.argv(), options, remaining, error));
    // The expected list includes the program name, which the argument vector holds as its first
    // text.
    EXPECT_EQ(remaining, argv.texts);
    EXPECT_EQ(options.display, std::nullopt);
    EXPECT_EQ(options.geometry, std::nullopt);
    EXPECT_EQ(options.instance_name, "cpu-dashboard");
    EXPECT_EQ(options.title, std::nullopt);
    EXPECT_FALSE(options.iconic);
    EXPECT_TRUE(options.resource_lines.empty());
    EXPECT_FALSE(options.update);

    std::vector<std::string> none{"left over"};
    // With a count of 0 the vector may be null; the old contents of the list are still cleared.
    EXPECT_TRUE(take_toolkit_options(0, nullptr, options, none, error));
    EXPECT_TRUE(none.empty());
}

TEST(TakeToolkitOptions, TheFirstOfHelpAndVersionIsTheRequest) {
    struct Case {
        std::vector<std::string> arguments;
        InfoRequest request;
        std::vector<std::string> remaining;
    };
    // Once a request is made, later ones are dropped from the arguments without effect. In -name
    // --help the second word is the name, so no help is requested.
    const std::vector<Case> cases = {
        {{"--help"}, InfoRequest::usage, {"cpu-dashboard"}},
        {{"-help", "--version"}, InfoRequest::usage, {"cpu-dashboard"}},
        {{"x", "-version", "-help", "y"}, InfoRequest::version, {"cpu-dashboard", "x", "y"}},
        {{"-name", "--help"}, InfoRequest::none, {"cpu-dashboard"}},
        {{"--helpful", "-Version"}, InfoRequest::none, {"cpu-dashboard", "--helpful", "-Version"}},
    };
    for (const Case& c : cases) {
        Argv argv(c.arguments);
        ToolkitOptions options;
        std::vector<std::string> remaining;
        std::string error;
        ASSERT_TRUE(take_toolkit_options(argv.argc(), argv.argv(), options, remaining, error));
        // Index 1 is the first argument behind the program name, used here to label a failure.
        EXPECT_EQ(options.request, c.request) << argv.texts[1];
        EXPECT_EQ(remaining, c.remaining);
    }
}

TEST(TakeToolkitOptions, AMissingOrMalformedValueIsAnError) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const std::string geometry_form = "[WIDTHxHEIGHT][{+-}X{+-}Y]";
    // Messages use the one-dash spelling even for --display. The next argument is consumed as the
    // value whatever it is, so -update followed by -geometry complains about '-geometry' and not
    // about a missing value.
    const std::vector<Case> cases = {
        {{"-display"}, "-display needs a display name"},
        {{"--display"}, "-display needs a display name"},
        {{"-geometry"}, "-geometry needs " + geometry_form},
        {{"-name"}, "-name needs a name"},
        {{"-title"}, "-title needs a title"},
        {{"-xrm"}, "-xrm needs 'RESOURCE: VALUE'"},
        {{"-update"}, "-update needs seconds from 0.1 to 3600"},
        {{"-geometry", "big"}, "invalid -geometry 'big' (want " + geometry_form + ")"},
        {{"-geometry", ""}, "invalid -geometry '' (want " + geometry_form + ")"},
        {{"-name", ""}, "invalid -name '' (want a name without . * ?)"},
        {{"-name", "a*b"}, "invalid -name 'a*b' (want a name without . * ?)"},
        {{"-xrm", "no colon"}, "invalid -xrm 'no colon' (want 'RESOURCE: VALUE')"},
        {{"-xrm", " : value"}, "invalid -xrm ' : value' (want 'RESOURCE: VALUE')"},
        {{"-update", "0.05"}, "invalid -update '0.05' (want seconds from 0.1 to 3600)"},
        {{"-update", "1e3"}, "invalid -update '1e3' (want seconds from 0.1 to 3600)"},
        {{"-update", "-geometry", "10x10"},
         "invalid -update '-geometry' (want seconds from 0.1 to 3600)"},
        // The first error ends the pass, even after a request for help.
        {{"--help", "-geometry", "1x", "-name", ""},
         "invalid -geometry '1x' (want " + geometry_form + ")"},
    };
    for (const Case& c : cases) {
        Argv argv(c.arguments);
        // Fresh options for each case, so nothing stored before an error carries over.
        ToolkitOptions options;
        std::vector<std::string> remaining;
        std::string error;
        EXPECT_FALSE(take_toolkit_options(argv.argc(), argv.argv(), options, remaining, error));
        EXPECT_EQ(error, c.error);
    }
}

// As the X toolkit titles a window: -title (or its resource), else the
// name -name gave, whatever it is.
TEST(WindowTitle, TitleElseNameElseTheDashboards) {
    ToolkitOptions options;
    // An instance name that nobody gave does not become the title.
    EXPECT_EQ(window_title(options), "CPU Dashboard - monitor");
    options.instance_name = "cpu-dashboard";
    // The name has the same text as the default; the flag alone makes it count as given.
    options.instance_named = true;
    EXPECT_EQ(window_title(options), "cpu-dashboard");
    // An empty title is still a title and beats the name.
    options.title = "";
    EXPECT_EQ(window_title(options), "");
}

TEST(IsResourceLine, WantsANameBeforeAColon) {
    // The value may be empty, as in "a:", and blanks before the name are allowed, but blanks alone
    // are no name.
    for (const char* line : {"*theme: nord", "a:", "cpu-dashboard.theme:nord", "  x : y"})
        EXPECT_TRUE(is_resource_line(line)) << line;
    for (const char* line : {"", ":", "  :nord", "theme nord"})
        EXPECT_FALSE(is_resource_line(line)) << line;
}

TEST(DisplayFailureMessage, NamesTheDisplayAskedForElseDisplaysElseNone) {
    EXPECT_EQ(display_failure_message(":7", ":1"), "cpu-dashboard: cannot open display \":7\"");
    EXPECT_EQ(display_failure_message(std::nullopt, "host:2.0"),
              "cpu-dashboard: cannot open display \"host:2.0\"");
    // An empty display name counts as not given, so the one from the environment is named.
    EXPECT_EQ(display_failure_message(std::string(), ":1"),
              "cpu-dashboard: cannot open display \":1\"");
    // The cast gives both list elements the same type, without which the loop's list could not be
    // deduced. Null and empty both mean that no display is set.
    for (const char* environment : {static_cast<const char*>(nullptr), ""})
        EXPECT_EQ(display_failure_message(std::nullopt, environment),
                  "cpu-dashboard: cannot open display: no DISPLAY set");
}

}  // namespace
