/*
 * Checks how a theme is chosen from the arguments and, failing those, from PANELKIT_THEME.
 * scan_theme_arguments sorts the arguments into a name, flags for the forms seen and the remaining
 * ones; select_theme returns an outcome and a theme, sets current_theme to match, and writes the
 * theme list or an error. The variable and current_theme are shared by the process, so the tests
 * reset them before each selection that relies on them and clear them at the end of the table.
 */
#include "options/theme_selection.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tests/options/expected_theme_list.hpp"

namespace {

// Rewinds before reading, as the selection has left the position behind its last output.
std::string read_back(std::FILE* stream) {
    std::string text;
    std::rewind(stream);
    for (int c; (c = std::fgetc(stream)) != EOF;) text += static_cast<char>(c);
    return text;
}

// Gives failures a readable outcome; a value outside the enumeration yields "?" and so matches no
// expected name.
const char* outcome_name(ThemeOutcome outcome) {
    switch (outcome) {
        case ThemeOutcome::go_on:
            return "go on";
        case ThemeOutcome::end_with_0:
            return "end with 0";
        case ThemeOutcome::end_with_2:
            return "end with 2";
    }
    return "?";
}

struct SelectionCase {
    std::vector<std::string> arguments;
    std::optional<std::string> variable;  // PANELKIT_THEME; nullopt: unset
    ThemeOutcome outcome;
    const char* theme;  // the selected name, or null
    std::string out;
    std::string err;
};

// The whole text expected on stderr for a bad name: the error line, then the same list that a bare
// --theme prints to stdout.
std::string unknown(const std::string& name) {
    return "error: unknown theme '" + name + "'\n" + expected_theme_list;
}

TEST(SelectTheme, FollowsArgumentsThenEnvironment) {
    using enum ThemeOutcome;
    const std::string list = expected_theme_list;
    // The last name wins. An empty name after a separate --theme means no theme, and it also
    // overrides the variable; once the --theme= form has been seen, a final empty name is an
    // error, as in --theme=nord followed by --theme and "". A next argument starting with two
    // dashes is not taken as a value, but "-x" is. "nord=x" shows that the name is all that
    // follows the first equals sign.
    const std::vector<SelectionCase> cases = {
        {{}, std::nullopt, go_on, nullptr, "", ""},
        {{"stray", "--themes", "--theme-x", "-theme", "nord"},
         std::nullopt,
         go_on,
         nullptr,
         "",
         ""},
        {{"--theme", "nord"}, std::nullopt, go_on, "nord", "", ""},
        {{"--theme=nord"}, std::nullopt, go_on, "nord", "", ""},
        {{"--theme", "nord", "--theme=dracula"}, std::nullopt, go_on, "dracula", "", ""},
        {{"--theme=dracula", "--theme", "nord"}, std::nullopt, go_on, "nord", "", ""},
        {{"--theme=", "--theme", "nord"}, std::nullopt, go_on, "nord", "", ""},
        // A name anywhere wins over a missing value.
        {{"--theme", "nord", "--theme"}, std::nullopt, go_on, "nord", "", ""},
        {{"--theme", "--theme=nord"}, std::nullopt, go_on, "nord", "", ""},
        {{"--theme", "--theme", "nord"}, std::nullopt, go_on, "nord", "", ""},
        // Options beat the environment, which is not even looked up.
        {{"--theme=dracula"}, "nord", go_on, "dracula", "", ""},
        {{"--theme", ""}, "nord", go_on, nullptr, "", ""},
        {{"--theme"}, "nord", end_with_0, nullptr, list, ""},
        {{"--theme"}, "bogus", end_with_0, nullptr, list, ""},
        {{"--theme"}, std::nullopt, end_with_0, nullptr, list, ""},
        {{"--theme", "--other"}, std::nullopt, end_with_0, nullptr, list, ""},
        {{"--theme", "--"}, std::nullopt, end_with_0, nullptr, list, ""},
        {{}, "nord", go_on, "nord", "", ""},
        {{}, "", go_on, nullptr, "", ""},
        {{"--theme", ""}, std::nullopt, go_on, nullptr, "", ""},
        {{"--theme=Nord"}, std::nullopt, end_with_2, nullptr, "", unknown("Nord")},
        {{"--theme", "-x"}, std::nullopt, end_with_2, nullptr, "", unknown("-x")},
        {{"--theme="}, std::nullopt, end_with_2, nullptr, "", unknown("")},
        {{"--theme="}, "nord", end_with_2, nullptr, "", unknown("")},
        {{"--theme=nord", "--theme", ""}, std::nullopt, end_with_2, nullptr, "", unknown("")},
        {{"--theme=nord=x"}, std::nullopt, end_with_2, nullptr, "", unknown("nord=x")},
        {{}, "Nord", end_with_2, nullptr, "", unknown("Nord")},
        {{}, "nord ", end_with_2, nullptr, "", unknown("nord ")},
    };
    for (const SelectionCase& c : cases) {
        std::string trace = "arguments:";
        for (const std::string& argument : c.arguments) trace += " [" + argument + "]";
        trace += " PANELKIT_THEME=" + c.variable.value_or("(unset)");
        SCOPED_TRACE(trace);
        // Set and unset are both done explicitly, so no case inherits the variable of the one
        // before.
        if (c.variable)
            setenv("PANELKIT_THEME", c.variable->c_str(), 1);
        else
            unsetenv("PANELKIT_THEME");
        // Clears the theme of the previous case; otherwise a case expecting none could find an old
        // one.
        current_theme = nullptr;
        std::vector<std::string> arguments{"cpu-dashboard"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        // Stops here if a temporary file could not be made, before either pointer is used.
        ASSERT_TRUE(out && err);

        ThemeSelection selection = select_theme(arguments, out, err);

        // Themes are compared by address, so the selection must give the very object that
        // find_theme returns.
        const Theme* want = c.theme ? find_theme(c.theme) : nullptr;
        EXPECT_STREQ(outcome_name(selection.outcome), outcome_name(c.outcome));
        EXPECT_EQ(selection.theme, want);
        EXPECT_EQ(current_theme, want);
        EXPECT_EQ(read_back(out), c.out);
        EXPECT_EQ(read_back(err), c.err);
        std::fclose(out);
        std::fclose(err);
    }
    // Leaves no theme or variable behind for later tests in this process.
    unsetenv("PANELKIT_THEME");
    current_theme = nullptr;
}

TEST(SelectTheme, ProgramNameAloneOrNothingSelectsNothing) {
    unsetenv("PANELKIT_THEME");
    current_theme = nullptr;
    // The program name is never read as an option.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"--theme=nord"}}) {
        // Uses the default streams; neither list is expected to print anything. In the second list
        // --theme=nord stands in the program name's place and must be skipped.
        ThemeSelection selection = select_theme(arguments);
        EXPECT_EQ(selection.outcome, ThemeOutcome::go_on);
        EXPECT_EQ(selection.theme, nullptr);
    }
    EXPECT_EQ(current_theme, nullptr);
}

TEST(ScanThemeArguments, RecordsTheFormsSeenEvenWhenReplaced) {
    // The equals flag stays set although the later --theme nord replaces its empty name, so the
    // flag tells which forms occurred, not where the name came from.
    ThemeArguments found = scan_theme_arguments({"cpu-dashboard", "--theme=", "--theme", "nord"});
    EXPECT_EQ(found.name, "nord");
    EXPECT_TRUE(found.theme_equals_form);
    EXPECT_FALSE(found.theme_value_missing);

    // The first --theme is followed by an option and counts as missing its value; the second
    // supplies x, and the flag remains.
    found = scan_theme_arguments({"cpu-dashboard", "--theme", "--other", "--theme", "x"});
    EXPECT_EQ(found.name, "x");
    EXPECT_TRUE(found.theme_value_missing);
    EXPECT_FALSE(found.theme_equals_form);
}

// What the scan leaves over is what the program reports as unknown: an
// option after a bare --theme stays its own argument, a value does not.
TEST(ScanThemeArguments, KeepsTheOtherArgumentsInOrder) {
    // Step by step: stray is kept, the first --theme finds no value and --other is kept, the
    // second takes -x, nord is kept, and the last --theme has nothing behind it.
    ThemeArguments found = scan_theme_arguments(
        {"cpu-dashboard", "stray", "--theme", "--other", "--theme", "-x", "nord", "--theme"});
    EXPECT_EQ(found.others, (std::vector<std::string>{"stray", "--other", "nord"}));
    // An empty value is consumed like any other and does not show up as a leftover.
    EXPECT_TRUE(scan_theme_arguments({"cpu-dashboard", "--theme=a", "--theme", ""}).others.empty());
}

}  // namespace
