#pragma once

#include <cstdio>
#include <optional>

// How much larger than its design the dashboard is drawn: 1 on an ordinary
// screen, 2 on one of twice the usual density, and so on.

// What a message says a scale should have been.
inline constexpr char scale_wanted[] = "a number from 1 to 4";

// The scale PANELKIT_SCALE asks for: a plain decimal number from 1 to 4
// (fractions allowed); nullopt for anything else, unset (null) included.
std::optional<double> scale_from_setting(const char* value);

// The scale an Xft.dpi resource gives: its dots per inch over 96, held
// within 1..4; nullopt when it is not a plain decimal number above 0.
std::optional<double> scale_from_dpi(const char* value);

// PANELKIT_SCALE's scale, else the Xft.dpi resource's, else 1. A setting
// that is neither unset, empty nor a scale is reported on `err` and ignored.
double display_scale(const char* setting, const char* xft_dpi, std::FILE* err = stderr);
