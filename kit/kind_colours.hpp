#pragma once

#include <span>

#include "kit/rgb.hpp"

struct Theme;

// The colours of CPU time by kind, taken from the look: the theme's series
// colours (or the widgets' own without a theme), chosen in order so that
// every two kinds read as other colours at a glance.

struct KindColours {
    Rgb user;
    Rgb system;
    Rgb iowait;
    Rgb steal;

    friend bool operator==(const KindColours&, const KindColours&) = default;
};

// How far apart the kinds stay: to normal vision always; under the
// readable colours also under each simulated colour vision, each kind
// reading as a mark on the track it is drawn over.
inline constexpr double least_kind_difference = 20.0;
inline constexpr double least_readable_kind_difference = 15.0;

// The kinds of a theme (null for the widgets' own look), drawn over the tracks:
// in order user, system, I/O wait, steal, each the first of the look's
// colours that lies least_kind_difference from the ones before it and from
// the tracks (least_track_difference), or the one that falls least short.
KindColours kind_colours(const Theme* theme, std::span<const Rgb> tracks);

// The same under the readable colours: each colour moved toward white or
// black until it reads at least_mark_contrast on the tracks, and apart from
// the others by least_readable_kind_difference under every colour vision
// (least_kind_difference under normal vision).
KindColours readable_kind_colours(const Theme* theme, std::span<const Rgb> tracks);
