// The two command-line passes, render mode then theme, over an argument
// vector and an environment taken from the input.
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

#include "options/render_mode.hpp"
#include "options/theme_selection.hpp"
#include "options/themes.hpp"
#include "tests/fuzz/fuzz_support.hpp"

namespace {

std::vector<std::string> split_words(const uint8_t* data, size_t size) {
    std::vector<std::string> words;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty()) {
        size_t end = rest.find('\0');
        words.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return words;
}

void set_variable(const char* name, bool set, std::vector<std::string>& words, size_t& next) {
    if (set && next < words.size()) {
        setenv(name, words[next++].c_str(), 1);
    } else {
        unsetenv(name);
    }
}

bool is_render_option(std::string_view word) {
    return word == "--prerender" || word == "--render-mode" || word.starts_with("--render-mode=");
}

void check_render_pass(bool parsed, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& remaining, const std::string& error) {
    if (!parsed) {
        constexpr std::string_view missing = "--render-mode needs immediate|dirty|retained";
        constexpr std::string_view invalid = "invalid --render-mode '";
        constexpr std::string_view wanted = "' (want immediate|dirty|retained)";
        bool known = error == missing || (error.starts_with(invalid) && error.ends_with(wanted) &&
                                          error.size() >= invalid.size() + wanted.size());
        if (!known) finding("an unknown render-mode error");
        return;
    }
    // What is left is the program name and a subsequence of the other
    // arguments, none of them a render-mode option.
    if (arguments.empty() != remaining.empty()) finding("the program name was lost");
    if (arguments.empty()) return;
    if (remaining[0] != arguments[0]) finding("the program name changed");
    size_t from = 1;
    for (size_t i = 1; i < remaining.size(); ++i) {
        if (is_render_option(remaining[i])) finding("a render-mode option was left over");
        while (from < arguments.size() && arguments[from] != remaining[i]) ++from;
        if (from == arguments.size()) finding("a left argument is not one of the arguments");
        ++from;
    }
}

void check_theme_pass(const ThemeSelection& selection) {
    if (selection.outcome != ThemeOutcome::go_on) {
        if (selection.theme != nullptr) finding("a theme came with an ending outcome");
        return;
    }
    if (selection.theme == nullptr) return;
    if (find_theme(selection.theme->name) != selection.theme) finding("not a catalogue theme");
    if (current_theme != selection.theme) finding("the selected theme is not current");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::FILE* discard = std::fopen("/dev/null", "w");
    if (size == 0) return 0;
    uint8_t flags = data[0];
    std::vector<std::string> words = split_words(data + 1, size - 1);
    size_t next = 0;
    set_variable("PANELKIT_RENDER_MODE", flags & 1, words, next);
    set_variable("PANELKIT_THEME", flags & 2, words, next);
    std::vector<std::string> arguments(words.begin() + static_cast<std::ptrdiff_t>(next),
                                       words.end());

    const char* variable = std::getenv("PANELKIT_RENDER_MODE");
    RenderMode from_environment = render_mode_from_environment(variable);
    RenderMode expected = RenderMode::retained;
    if (variable != nullptr) expected = render_mode_named(variable).value_or(expected);
    if (from_environment != expected) finding("the environment named another mode");

    render_mode() = RenderMode::retained;
    current_theme = nullptr;
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> remaining;
    std::string error;
    bool parsed =
        parse_render_options(static_cast<int>(arguments.size()), argv.data(), remaining, error);
    check_render_pass(parsed, arguments, remaining, error);
    if (parsed) check_theme_pass(select_theme(remaining, discard, discard));
    return 0;
}
