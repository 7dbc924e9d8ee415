/*
 * Runs the dashboard as a child process with chosen arguments and environment and compares its
 * exit status, standard output and standard error with exact text. A table of cases goes through
 * one loop, which takes DISPLAY away from every run, so a run that gets past its options ends at
 * the display with a known message instead of opening a window. The second test sends the
 * program's output to a device that refuses every write and expects an error in place of the
 * requested text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "options/usage.hpp"
#include "tests/options/expected_theme_list.hpp"
#include "tests/support/captured_stdout.hpp"
#include "tests/support/process.hpp"

namespace {

// The table fills this by position, so the order of the fields is part of every case; out and err
// are both strings, and swapping them would still compile.
struct ExitCase {
    std::vector<std::string> arguments;
    // Only the changes the case is about; the loop adds the variables that have to be unset for
    // the rest.
    EnvChanges env;
    int status;
    std::string out;
    std::string err;
};

// What the program says when it goes on to open the display and finds none.
const std::string no_display = "cpu-dashboard: cannot open display: no DISPLAY set\n";

// Every run goes without DISPLAY: status 1 and the display message show the
// program went on to open the display, any other status that it ended before.
TEST(CommandLine, OptionsEndTheProgramBeforeTheDisplayIsOpened) {
    const std::string list = expected_theme_list;
    // Goes in front of the rejected value, with want behind it: "Dirty" gives "error: invalid
    // --render-mode 'Dirty' (want immediate|dirty|retained)\n", and an empty value leaves the two
    // quotes side by side.
    const std::string invalid = "error: invalid --render-mode '";
    const std::string want = "' (want immediate|dirty|retained)\n";
    // Captured from print_usage in this process, so the cases check that the program prints this
    // same text and nothing else, not how the text is worded.
    const std::string usage = captured_stdout([] { print_usage(stdout); });
    const std::string version = "cpu-dashboard 1.0.0\n";
    auto geometry_error = [](const std::string& value) {
        return "error: invalid -geometry '" + value + "' (want [WIDTHxHEIGHT][{+-}X{+-}Y])\n";
    };
    // The status tells where a run ended: 0 after printing a requested text on standard output, 2
    // after an error on standard error, 1 on reaching the display. Cases with two faults or two
    // requests pin down which one wins, so reordering the option passes shows up here.
    const std::vector<ExitCase> cases = {
        {{"--theme"}, {}, 0, list, ""},
        {{"--theme", "--render-mode=dirty"}, {}, 0, list, ""},
        {{"--theme"}, {{"PANELKIT_THEME", "bogus"}}, 0, list, ""},
        {{"--theme=Nord"}, {}, 2, "", "error: unknown theme 'Nord'\n" + list},
        {{"--theme="}, {}, 2, "", "error: unknown theme ''\n" + list},
        {{"--theme=nord", "--theme", ""}, {}, 2, "", "error: unknown theme ''\n" + list},
        {{}, {{"PANELKIT_THEME", "bogus"}}, 2, "", "error: unknown theme 'bogus'\n" + list},
        {{"--render-mode"}, {}, 2, "", "error: --render-mode needs immediate|dirty|retained\n"},
        {{"--render-mode=Dirty"}, {}, 2, "", invalid + "Dirty" + want},
        // The render-mode error wins over any theme error.
        {{"--theme=bogus", "--render-mode="}, {}, 2, "", invalid + want},
        {{"--render-mode", "--theme=nord"}, {}, 2, "", invalid + "--theme=nord" + want},
        {{"--render-mode=dirty", "--prerender", "--theme=nord"}, {}, 1, "", no_display},
        {{"--theme", ""}, {{"PANELKIT_THEME", "bogus"}}, 1, "", no_display},
        {{}, {{"PANELKIT_THEME", ""}, {"PANELKIT_RENDER_MODE", "fast"}}, 1, "", no_display},
        // What no pass takes is named once each, and the program goes on.
        {{"stray", "--unknown", "-x", "-helpful", "--version=2", "-x", "-", ""},
         {},
         1,
         "",
         "cpu-dashboard: ignoring argument 'stray'\n"
         "cpu-dashboard: ignoring unknown option '--unknown'\n"
         "cpu-dashboard: ignoring unknown option '-x'\n"
         "cpu-dashboard: ignoring unknown option '-helpful'\n"
         "cpu-dashboard: ignoring unknown option '--version=2'\n"
         "cpu-dashboard: ignoring argument '-'\n"
         "cpu-dashboard: ignoring argument ''\n" +
             no_display},
        {{"-fg", "red", "--theme", "--them", "nord"}, {}, 0, list, ""},
        {{"--theme", "nord", "--them", "nord", "-rv"},
         {},
         1,
         "",
         "cpu-dashboard: ignoring unknown option '--them'\n"
         "cpu-dashboard: ignoring argument 'nord'\n"
         "cpu-dashboard: ignoring unknown option '-rv'\n" +
             no_display},
        // --contrast is read after the render mode, before the theme.
        {{"--contrast"}, {}, 2, "", "error: --contrast needs high|normal\n"},
        {{"--contrast", "High"},
         {},
         2,
         "",
         "error: invalid --contrast 'High' (want high|normal)\n"},
        {{"--contrast="}, {}, 2, "", "error: invalid --contrast '' (want high|normal)\n"},
        {{"--render-mode=x", "--contrast"}, {}, 2, "", invalid + "x" + want},
        {{"--contrast=hi", "--theme=bogus"},
         {},
         2,
         "",
         "error: invalid --contrast 'hi' (want high|normal)\n"},
        {{"--theme", "--contrast", "normal"}, {}, 0, list, ""},
        {{"--contrast", "normal", "--contrast=high", "--theme", "nord"}, {}, 1, "", no_display},
        {{"-title"}, {}, 2, "", "error: -title needs a title\n"},
        {{"-title", "--theme=bogus", "-title", ""}, {}, 1, "", no_display},
        // The X toolkit options are taken out first, each with its value.
        {{"-geometry"}, {}, 2, "", "error: -geometry needs [WIDTHxHEIGHT][{+-}X{+-}Y]\n"},
        {{"-geometry", "0x10"}, {}, 2, "", geometry_error("0x10")},
        {{"-geometry", "--theme=nord"}, {}, 2, "", geometry_error("--theme=nord")},
        {{"--theme", "-geometry", "1x1+0+0"}, {}, 0, list, ""},
        {{"--render-mode", "-iconic"},
         {},
         2,
         "",
         "error: --render-mode needs immediate|dirty|retained\n"},
        {{"-display"}, {}, 2, "", "error: -display needs a display name\n"},
        {{"-name", "a.b"}, {}, 2, "", "error: invalid -name 'a.b' (want a name without . * ?)\n"},
        {{"-xrm"}, {}, 2, "", "error: -xrm needs 'RESOURCE: VALUE'\n"},
        {{"-xrm", "theme nord"},
         {},
         2,
         "",
         "error: invalid -xrm 'theme nord' (want 'RESOURCE: VALUE')\n"},
        {{"-iconic", "-name", "-iconic", "-xrm", "*theme: nord", "-geometry", "=5x5-0-0"},
         {},
         1,
         "",
         no_display},
        // --help and --version win over the rest of the command line, not
        // over a toolkit option without its value.
        {{"--theme=bogus", "--help"}, {}, 0, usage, ""},
        {{"--render-mode", "-help"}, {{"PANELKIT_THEME", "bogus"}}, 0, usage, ""},
        {{"--version", "--help"}, {}, 0, version, ""},
        {{"-version", "--render-mode=x"}, {}, 0, version, ""},
        {{"-name", "--help"}, {}, 1, "", no_display},
        {{"--help", "-display"}, {}, 2, "", "error: -display needs a display name\n"},
    };
    for (const ExitCase& c : cases) {
        // The brackets keep empty arguments and the bounds between arguments visible: "--theme"
        // followed by an empty string reads "arguments: [--theme] []".
        std::string trace = "arguments:";
        for (const std::string& argument : c.arguments) trace += " [" + argument + "]";
        // Holds until the end of this pass of the loop, so a failure below names the command line
        // it belongs to.
        SCOPED_TRACE(trace);
        // A copy, as the cases are const and this list grows.
        EnvChanges env = c.env;
        env.emplace_back("DISPLAY", std::nullopt);
        // Unset unless the case names them, so that a theme or render mode set in the tester's own
        // shell cannot change the result. A case giving only PANELKIT_THEME=bogus runs with that
        // value and with PANELKIT_RENDER_MODE unset.
        for (const char* name : {"PANELKIT_THEME", "PANELKIT_RENDER_MODE"}) {
            bool given = false;
            // Looks at the name alone, so a variable the case sets to an empty string counts as
            // given and stays set to it.
            for (const auto& change : c.env) given |= change.first == name;
            if (!given) env.emplace_back(name, std::nullopt);
        }
        RunResult result = run_dashboard(c.arguments, env);
        // Expectations rather than assertions: a wrong status still lets both outputs be compared
        // and the remaining cases run.
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out);
        // The whole stream is compared, so an empty string demands silence and one extra warning
        // fails the case.
        EXPECT_EQ(result.err, c.err);
    }
}

// Opening /dev/full succeeds but each write to it fails for lack of space, and with buffered
// output that may not show before the flush, so a program that ignores the flush's result would
// still end with 0.
TEST(CommandLine, ListsThatCannotBeWrittenAreErrors) {
    EnvChanges env{{"DISPLAY", std::nullopt}, {"PANELKIT_THEME", std::nullopt}};
    // Each option with the words its error message uses for the text, as in "error: cannot write
    // the theme list\n".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"--theme", "theme list"}, {"--help", "usage"}, {"-version", "version"}};
    for (const auto& [option, what] : cases) {
        RunResult result =
            run_dashboard({option}, env, std::chrono::seconds(10), ChildSetup{{}, "/dev/full"});
        // The same options end with 0 in the test above, where their text can be written.
        EXPECT_EQ(result.status, 2) << option;
        EXPECT_EQ(result.err, "error: cannot write the " + what + "\n");
    }
}

}  // namespace
