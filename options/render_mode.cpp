/*
 * Keeps one render mode for the process and lets the environment, then the command line, choose
 * it. Both sources go through render_mode_named, but an unknown word from the environment quietly
 * becomes retained, while one on the command line ends parsing with an error.
 */
#include "options/render_mode.hpp"

#include <cstdlib>

namespace {

constexpr std::string_view equals_prefix = "--render-mode=";

void set_render_mode(RenderMode mode) {
    // Settle the environment's say first, so that the option overrides it.
    render_mode() = mode;
}

}  // namespace

RenderMode& render_mode() {
    static RenderMode mode = render_mode_from_environment(std::getenv("PANELKIT_RENDER_MODE"));
    return mode;
}

std::optional<RenderMode> render_mode_named(std::string_view word) {
    if (word == "immediate") return RenderMode::immediate;
    if (word == "dirty") return RenderMode::dirty;
    if (word == "retained" || word == "prerender") return RenderMode::retained;
    return std::nullopt;
}

RenderMode render_mode_from_environment(const char* value) {
    if (value == nullptr) return RenderMode::retained;
    return render_mode_named(value).value_or(RenderMode::retained);
}

// Each mode is applied as soon as it is parsed, so when a later option fails, the earlier ones
// stay in force and `remaining` holds only the arguments met so far.
bool parse_render_options(int argc, char** argv, std::vector<std::string>& remaining,
                          std::string& error) {
    remaining.clear();
    if (argc <= 0) return true;
    remaining.emplace_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        std::string_view value;
        if (argument == "--prerender") {
            set_render_mode(RenderMode::retained);
            continue;
        } else if (argument == "--render-mode") {
            if (i + 1 >= argc) {
                error = "--render-mode needs immediate|dirty|retained";
                return false;
            }
            // The next argument is taken whatever it looks like: "--render-mode --prerender" fails
            // with '--prerender' as the invalid mode.
            value = argv[++i];
        } else if (argument.starts_with(equals_prefix)) {
            // Nothing after the equals sign leaves an empty word, which names no mode and is
            // refused below.
            value = argument.substr(equals_prefix.size());
        } else {
            remaining.emplace_back(argument);
            continue;
        }
        std::optional<RenderMode> mode = render_mode_named(value);
        if (!mode) {
            error = "invalid --render-mode '" + std::string(value) +
                    "' (want immediate|dirty|retained)";
            return false;
        }
        set_render_mode(*mode);
    }
    return true;
}
