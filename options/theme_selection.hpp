#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "options/themes.hpp"

// Choosing the theme from --theme NAME, --theme=NAME or PANELKIT_THEME.

// The theme options found among the arguments; a later name replaces an
// earlier one.
struct ThemeArguments {
    std::optional<std::string> name;
    bool theme_value_missing = false;  // a bare --theme lacked its value
    bool theme_equals_form = false;    // some argument had the --theme=NAME form
    std::vector<std::string> others;   // the arguments after the program name left over, in order
};

ThemeArguments scan_theme_arguments(const std::vector<std::string>& arguments);

enum class ThemeOutcome { go_on, end_with_0, end_with_2 };

struct ThemeSelection {
    ThemeOutcome outcome = ThemeOutcome::go_on;
    const Theme* theme = nullptr;
};

inline int exit_status(ThemeOutcome outcome) {
    return outcome == ThemeOutcome::end_with_0 ? 0 : 2;
}

// Finds the theme name in the arguments (program name first), else in
// PANELKIT_THEME, and looks it up; a found theme also becomes
// current_theme. A bare --theme prints the list on `out` (an error on `err`
// and status 2 when it cannot be written); an unknown name is reported with
// the list on `err`.
ThemeSelection select_theme(const std::vector<std::string>& arguments, std::FILE* out = stdout,
                            std::FILE* err = stderr);
