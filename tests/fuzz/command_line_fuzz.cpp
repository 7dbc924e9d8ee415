// The command-line passes, X toolkit options, render mode, contrast then
// theme, with what is left over reported as unknown, over
// an argument vector and an environment taken from the input; and every word
// read as a geometry and as the value of every resource.
//
// Input: one flag byte, then NUL-separated words, as in /proc/self/cmdline.
// Bit 0 of the flag byte sets PANELKIT_RENDER_MODE and bit 1 sets
// PANELKIT_THEME, each to the next word, in that order; a clear bit unsets
// the variable. The words left are the argument vector, program name first.
//
// render_mode() reads PANELKIT_RENDER_MODE only once per process, so the
// process-wide mode is settled by the first input alone; the other inputs
// reach the environment rule through render_mode_from_environment, and the
// mode is reset before each run so that no input inherits another's.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "options/contrast.hpp"
#include "options/display_scale.hpp"
#include "options/geometry.hpp"
#include "options/render_mode.hpp"
#include "options/resources.hpp"
#include "options/theme_selection.hpp"
#include "options/themes.hpp"
#include "options/toolkit_options.hpp"
#include "tests/fuzz/fuzz_support.hpp"

namespace {

// A NUL ends a word rather than separating two, so a last NUL adds no empty word: "a\0b\0" gives
// two words, "a\0\0b" three with an empty one in the middle, and no bytes give none.
std::vector<std::string> split_words(const uint8_t* data, size_t size) {
    std::vector<std::string> words;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty()) {
        size_t end = rest.find('\0');
        // Without a further NUL `end` is npos, and substr then takes all that is left. The copy
        // into a string gives the word the closing NUL that setenv and the argument vectors need.
        words.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return words;
}

void set_variable(const char* name, bool set, std::vector<std::string>& words, size_t& next) {
    // A set bit with no word left also unsets the variable, so a value from an earlier input
    // cannot linger in the process. `next` moves only when a word is used and never passes the end
    // of the list.
    if (set && next < words.size()) {
        setenv(name, words[next++].c_str(), 1);
    } else {
        unsetenv(name);
    }
}

bool is_render_option(std::string_view word) {
    // The "=" belongs to the prefix, so a longer word such as "--render-modes" is not taken for
    // the option.
    return word == "--prerender" || word == "--render-mode" || word.starts_with("--render-mode=");
}

bool is_toolkit_option(std::string_view word) {
    for (std::string_view option : {"-display", "--display", "-geometry", "-name", "-title",
                                    "-iconic", "-xrm", "--help", "-help", "--version", "-version"})
        if (word == option) return true;
    return false;
}

// What is left is the program name and a subsequence of the other
// arguments, none of them `is_taken`.
void check_left(const std::vector<std::string>& arguments,
                const std::vector<std::string>& remaining, bool (*is_taken)(std::string_view),
                const char* what) {
    // An empty argument vector has no program name, and then nothing may be left either. Past
    // these two lines both lists have an element 0.
    if (arguments.empty() != remaining.empty()) finding("the program name was lost");
    if (arguments.empty()) return;
    if (remaining[0] != arguments[0]) finding("the program name changed");
    // Matching starts after the program name, which may itself look like an option. Each left word
    // takes the earliest match still free, which finds a subsequence whenever there is one: from
    // {p, a, b, a}, {p, b, a} matches at 2 and 3, while {p, b, b} runs off the end.
    size_t from = 1;
    for (size_t i = 1; i < remaining.size(); ++i) {
        if (is_taken(remaining[i])) finding(what);
        while (from < arguments.size() && arguments[from] != remaining[i]) ++from;
        // finding() does not return, so `from` is still a valid index when it is stepped past the
        // match.
        if (from == arguments.size()) finding("a left argument is not one of the arguments");
        ++from;
    }
}

void check_toolkit_pass(bool parsed, const ToolkitOptions& options,
                        const std::vector<std::string>& arguments,
                        const std::vector<std::string>& remaining) {
    if (!parsed) return;
    check_left(arguments, remaining, is_toolkit_option, "a toolkit option was left over");
    if (options.instance_name.empty()) finding("an empty instance name");
    for (const std::string& line : options.resource_lines)
        if (!is_resource_line(line)) finding("a resource line without a resource");
}

void check_geometry(const std::string& word) {
    std::optional<Geometry> geometry = parse_geometry(word);
    if (!geometry) return;
    // A number that was not given passes; one that was given must lie between its least value and
    // the shared upper limit. Sizes start at 1, offsets at 0.
    auto within = [](const std::optional<int>& value, int least) {
        return !value || (*value >= least && *value <= largest_geometry_number);
    };
    if (!within(geometry->width, 1) || !within(geometry->height, 1) || !within(geometry->x, 0) ||
        !within(geometry->y, 0))
        finding("a geometry number out of its range");
    if (geometry->y && !geometry->x) finding("a y offset without an x offset");
    // The check above has ruled out a y without an x, so a missing x means that no offset was
    // given at all and y needs no test here.
    if (!geometry->width && !geometry->height && !geometry->x) finding("an empty geometry");
}

// A resource's value, once taken, is one its variable's reader takes.
void check_resource_values(const std::string& word) {
    for (const ResourceSetting& setting : resource_settings) {
        VariableValue value = variable_value(setting, word);
        // Exactly one of the two must be there: a value when the word is taken, or the text of
        // what was wanted when it is refused.
        if (value.value.has_value() == !value.wanted.empty())
            finding("a resource both taken and refused, or neither");
        if (!value.value) continue;
        const std::string& taken = *value.value;
        const std::string_view name = setting.name;
        // Stays true for a setting not named below, for which only the taken-or-refused rule above
        // is checked.
        bool readable = true;
        // An empty theme is let through without a lookup; a word that is not empty has to name a
        // theme that find_theme knows.
        if (name == "theme") readable = taken.empty() || find_theme(taken) != nullptr;
        if (name == "renderMode") readable = render_mode_named(taken).has_value();
        if (name == "scale") readable = scale_from_setting(taken.c_str()).has_value();
        if (name == "rounded" || name == "noCache") readable = taken == "on" || taken == "off";
        if (!readable) finding("a resource value its variable's reader does not take");
    }
}

void check_render_pass(bool parsed, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& remaining, const std::string& error) {
    if (!parsed) {
        constexpr std::string_view missing = "--render-mode needs immediate|dirty|retained";
        constexpr std::string_view invalid = "invalid --render-mode '";
        constexpr std::string_view wanted = "' (want immediate|dirty|retained)";
        // The two parts share a quote character, so a text with a single quote could match both at
        // once. The length rules that out, yet allows an empty value, where the two quotes stand
        // side by side.
        bool known = error == missing || (error.starts_with(invalid) && error.ends_with(wanted) &&
                                          error.size() >= invalid.size() + wanted.size());
        if (!known) finding("an unknown render-mode error");
        return;
    }
    check_left(arguments, remaining, is_render_option, "a render-mode option was left over");
}

bool is_contrast_option(std::string_view word) {
    return word == "--contrast" || word.starts_with("--contrast=");
}

void check_contrast_pass(bool parsed, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& remaining, const std::string& error) {
    if (!parsed) {
        constexpr std::string_view invalid = "invalid --contrast '";
        constexpr std::string_view wanted = "' (want high|normal)";
        // Built like the render-mode check: one fixed text for a missing value, or a refused value
        // between two fixed parts that must not overlap.
        bool known = error == "--contrast needs high|normal" ||
                     (error.starts_with(invalid) && error.ends_with(wanted) &&
                      error.size() >= invalid.size() + wanted.size());
        if (!known) finding("an unknown contrast error");
        return;
    }
    check_left(arguments, remaining, is_contrast_option, "a contrast option was left over");
}

bool is_theme_option(std::string_view word) {
    return word == "--theme" || word.starts_with("--theme=");
}

// What the theme's scan leaves over, the unknown arguments, holds no theme
// option and comes from the arguments in order.
void check_left_over(const std::vector<std::string>& arguments) {
    std::vector<std::string> others = scan_theme_arguments(arguments).others;
    // The scan gives the unknown words without the program name. It is put back in front because
    // check_left compares element 0 of both lists.
    if (!arguments.empty()) others.insert(others.begin(), arguments[0]);
    check_left(arguments, others, is_theme_option, "a theme option was left over as unknown");
}

void check_theme_pass(const ThemeSelection& selection) {
    // An outcome other than go_on ends the program, so no theme may come with it. With go_on a
    // null theme is allowed and means that none was chosen.
    if (selection.outcome != ThemeOutcome::go_on) {
        if (selection.theme != nullptr) finding("a theme came with an ending outcome");
        return;
    }
    if (selection.theme == nullptr) return;
    // Compares addresses, not names: the selection must point at the very object that find_theme
    // gives, not at a copy of it.
    if (find_theme(selection.theme->name) != selection.theme) finding("not a catalogue theme");
    // current_theme was set to null at the start of the run, so a match shows that it was set
    // during this run and is not left from an earlier input.
    if (current_theme != selection.theme) finding("the selected theme is not current");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Opened at the first input and kept for the life of the process, so that thousands of runs
    // neither use up descriptors nor fill the output with messages.
    static std::FILE* discard = std::fopen("/dev/null", "w");
    if (size == 0) return 0;
    uint8_t flags = data[0];
    std::vector<std::string> words = split_words(data + 1, size - 1);
    size_t next = 0;
    set_variable("PANELKIT_RENDER_MODE", flags & 1, words, next);
    // The calls share `next`, so their order decides who gets which word. With flags 3 and the
    // words "dirty", "x", "prog", the mode is "dirty", the theme "x" and the program name "prog";
    // with flags 2 the theme is "dirty" and "x" becomes the program name.
    set_variable("PANELKIT_THEME", flags & 2, words, next);
    std::vector<std::string> arguments(words.begin() + static_cast<std::ptrdiff_t>(next),
                                       words.end());

    const char* variable = std::getenv("PANELKIT_RENDER_MODE");
    RenderMode from_environment = render_mode_from_environment(variable);
    // Retained is the rule both for an unset variable and for a value that names no mode.
    RenderMode expected = RenderMode::retained;
    if (variable != nullptr) expected = render_mode_named(variable).value_or(expected);
    if (from_environment != expected) finding("the environment named another mode");

    render_mode() = RenderMode::retained;
    current_theme = nullptr;
    for (const std::string& word : words) {
        check_geometry(word);
        check_resource_values(word);
    }

    std::vector<char*> argv;
    // The pointers lead into the strings of `arguments`, which must neither grow nor be replaced
    // while argv is in use. The closing null is not counted in the size passed on, as with main's
    // own argv.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    ToolkitOptions toolkit;
    std::vector<std::string> left;
    std::string error;
    bool taken =
        take_toolkit_options(static_cast<int>(arguments.size()), argv.data(), toolkit, left, error);
    check_toolkit_pass(taken, toolkit, arguments, left);
    // Each pass works on what the one before it left, so a refused pass ends the run: its output
    // is no valid input for the next.
    if (!taken) return 0;

    std::vector<char*> left_argv;
    for (std::string& argument : left) left_argv.push_back(argument.data());
    left_argv.push_back(nullptr);
    std::vector<std::string> remaining;
    bool parsed =
        parse_render_options(static_cast<int>(left.size()), left_argv.data(), remaining, error);
    check_render_pass(parsed, left, remaining, error);
    if (!parsed) return 0;

    // take_contrast_options changes the list in place. Working on a copy keeps `remaining` as the
    // state before the pass, which the check below compares with the state after it.
    std::vector<std::string> theme_arguments = remaining;
    std::optional<Contrast> contrast;
    bool contrast_taken = take_contrast_options(theme_arguments, contrast, error);
    check_contrast_pass(contrast_taken, remaining, theme_arguments, error);
    if (!contrast_taken) return 0;
    check_theme_pass(select_theme(theme_arguments, discard, discard));
    check_left_over(theme_arguments);
    return 0;
}
