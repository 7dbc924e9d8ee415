#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Whether the dashboard draws with its readable colours: --contrast high or
// PANELKIT_CONTRAST set to "high" asks for them.
enum class Contrast { normal, high };

// The contrast a word names: "high", or "normal" for the usual colours;
// compared exactly.
std::optional<Contrast> contrast_named(std::string_view word);

// The contrast PANELKIT_CONTRAST asks for: unset (null) and empty are
// normal; a word that names none is reported on `err` and ignored.
Contrast contrast_from_environment(const char* value, std::FILE* err = stderr);

// The process-wide contrast. The first call settles it from
// PANELKIT_CONTRAST; later calls never read the environment again.
Contrast& contrast_mode();

// Takes --contrast WORD and --contrast=WORD out of the arguments (program
// name first), the last one winning, into `asked`. On failure `error` holds
// the message, without "error: " and without a newline.
bool take_contrast_options(std::vector<std::string>& arguments, std::optional<Contrast>& asked,
                           std::string& error);
