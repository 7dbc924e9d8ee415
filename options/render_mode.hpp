#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How a frame reaches the window.
enum class RenderMode { immediate, dirty, retained };

// The process-wide render mode. The first call settles it from
// PANELKIT_RENDER_MODE; later calls never read the environment again.
RenderMode& render_mode();

// The mode a word names: "immediate", "dirty", "retained", or "prerender"
// for retained; compared exactly.
std::optional<RenderMode> render_mode_named(std::string_view word);

// The mode PANELKIT_RENDER_MODE asks for; unset (null) or an unknown word
// gives retained.
RenderMode render_mode_from_environment(const char* value);

// Takes --prerender, --render-mode MODE and --render-mode=MODE out of the
// arguments and applies them in order, so the last one wins. On success
// `remaining` holds the program name and the other arguments; on failure
// `error` holds the message, without "error: " and without a newline.
bool parse_render_options(int argc, char** argv, std::vector<std::string>& remaining,
                          std::string& error);
