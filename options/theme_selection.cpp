/*
 * Settles which colour theme to use and whether the program should go on. select_theme has
 * scan_theme_arguments sort the arguments in one pass, then tries a name from them, a bare --theme
 * as a request for the list, and the environment, in that order. look_up turns a name into an
 * outcome and sets current_theme only when the name is found.
 */
#include "options/theme_selection.hpp"

#include <cstdlib>
#include <string_view>

#include "options/usage.hpp"

namespace {

constexpr std::string_view equals_prefix = "--theme=";

ThemeSelection look_up(const std::string& name, bool equals_form, std::FILE* err) {
    // Only --theme= can ask for an empty name; elsewhere it means no theme.
    if (name.empty() && !equals_form) return ThemeSelection{};
    if (const Theme* theme = find_theme(name)) {
        current_theme = theme;
        return ThemeSelection{ThemeOutcome::go_on, theme};
    }
    std::fprintf(err, "error: unknown theme '%s'\n", name.c_str());
    print_theme_list(err);
    return ThemeSelection{ThemeOutcome::end_with_2, nullptr};
}

}  // namespace

ThemeArguments scan_theme_arguments(const std::vector<std::string>& arguments) {
    ThemeArguments found;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--theme") {
            if (i + 1 == arguments.size()) {
                found.theme_value_missing = true;
                break;
            }
            // An option after a bare --theme is its own argument, not a name.
            if (arguments[i + 1].starts_with("--")) {
                // The next argument is still read on the next turn, so "--theme --theme=nord" sets
                // this flag and finds a name too.
                found.theme_value_missing = true;
                continue;
            }
            // Stepping `i` here consumes the value; otherwise the next turn would put it in
            // `others` as well.
            found.name = arguments[++i];
        } else if (argument.starts_with(equals_prefix)) {
            found.name = argument.substr(equals_prefix.size());
            found.theme_equals_form = true;
        } else {
            found.others.push_back(argument);
        }
    }
    return found;
}

ThemeSelection select_theme(const std::vector<std::string>& arguments, std::FILE* out,
                            std::FILE* err) {
    ThemeArguments found = scan_theme_arguments(arguments);
    // A name wins over a bare --theme elsewhere on the line, and no list is printed then.
    if (found.name) return look_up(*found.name, found.theme_equals_form, err);
    if (found.theme_value_missing) {
        // A list that did not reach its reader must not end as a success.
        if (!print_all(print_theme_list, out, err, "theme list"))
            return ThemeSelection{ThemeOutcome::end_with_2, nullptr};
        return ThemeSelection{ThemeOutcome::end_with_0, nullptr};
    }
    const char* variable = std::getenv("PANELKIT_THEME");
    // Unset means go on with a null theme, leaving current_theme as it was; a variable set to
    // nothing ends the same way through look_up.
    if (variable == nullptr) return ThemeSelection{};
    return look_up(variable, false, err);
}
