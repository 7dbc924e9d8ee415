#pragma once

#include <array>
#include <span>
#include <vector>

#include "kit/rgb.hpp"

struct Theme;

// Colours that everyone can read: contrast ratios, colour differences as
// the eye judges them, how colours look to the colour-blind, and the
// palette PANELKIT_CONTRAST=high draws with.

// The relative luminance of an sRGB colour, 0 for black to 1 for white.
double relative_luminance(Rgb colour);

// The contrast ratio of two colours, 1 (alike) to 21 (black on white),
// whichever is lighter.
double contrast_ratio(Rgb a, Rgb b);

// A colour in CIELAB under the D65 white.
struct Lab {
    double lightness = 0.0;
    double a = 0.0;
    double b = 0.0;
};

Lab lab_of(Rgb colour);

// The CIEDE2000 colour difference; about 1 is the smallest a trained eye
// sees side by side, 20 and more reads as another colour at a glance.
double ciede2000(const Lab& one, const Lab& other);

// How a colour looks with one kind of colour vision: the three complete
// dichromacies, simulated with the matrices of Machado, Oliveira and
// Fernandes (2009) at severity 1, applied to linear light.
enum class ColourVision { normal, protanopia, deuteranopia, tritanopia };
inline constexpr std::array<ColourVision, 4> colour_visions{
    ColourVision::normal, ColourVision::protanopia, ColourVision::deuteranopia,
    ColourVision::tritanopia};

struct LinearRgb {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
};

LinearRgb linear_of(Rgb colour);
Rgb srgb_of(LinearRgb colour);  // clamped to 0..1, rounded to 8 bits
LinearRgb simulate_linear(LinearRgb colour, ColourVision vision);
Rgb simulate(Rgb colour, ColourVision vision);

// The three colours of the load levels, from low to high.
struct LevelColours {
    Rgb ok;
    Rgb warn;
    Rgb crit;

    friend bool operator==(const LevelColours&, const LevelColours&) = default;
};

// What the readable palette holds to: the ratio of every text to every
// surface, of the non-text marks to theirs, and the difference between any
// two levels under every colour vision. The ratios are met with a little
// room (ratio_margin), for the rounding of a card's gradient rows beneath;
// the level colours are drawn flat, exactly as chosen.
inline constexpr double ratio_margin = 1.03;
inline constexpr double least_text_contrast = 4.5;
inline constexpr double least_mark_contrast = 3.0;
// Two levels apart in normal vision, and under each of the three
// dichromacies, where the hue families leave less room: there the level's
// percentage and the badge's strip length say it without colour.
inline constexpr double least_level_difference = 20.0;
inline constexpr double least_simulated_level_difference = 15.0;
// A level keeps the look of its meaning: a colour, not a grey (chroma), not
// near-black nor cream (lightness L*), and never read as the text beside it.
inline constexpr double least_level_chroma = 30.0;
inline constexpr double least_level_lightness = 25.0;
inline constexpr double most_level_lightness = 90.0;
inline constexpr double least_text_level_difference = 25.0;
// Between a level and the track it is drawn over or beside, whose ratio to
// the surface lies below the levels' own.
inline constexpr double least_track_difference = 10.0;

// The colour at a position (0 to 1) of a gradient through the three levels:
// the low level at 0, the middle one at 0.6, the high one from 1 on, as the
// usage bar's own gradient runs from green through yellow to red.
Rgb level_gradient_rgb(const LevelColours& levels, double position);

// The colours drawn with PANELKIT_CONTRAST=high.
struct ReadablePalette {
    Rgb text;       // the texts in the style's text colour
    Rgb secondary;  // labels, scale ends, captions, axis ticks
    LevelColours levels;
    Rgb track;  // the gauge's track and the bar's empty part

    friend bool operator==(const ReadablePalette&, const ReadablePalette&) = default;
};

// The surfaces that texts and marks of a look lie on: the widgets' panels
// (the theme's background) and the badge's (its panel), each at both ends of
// a card's gradient; without a theme, the plain white panels.
std::vector<Rgb> look_surfaces(const Theme* theme);

// A colour that keeps `colour`'s hue as far as it can but reads at `ratio`
// against every surface: moved toward white or black, whichever of the two
// reads better on them, no further than it must.
Rgb readable_against(Rgb colour, std::span<const Rgb> surfaces, double ratio);

// The hues (CIELAB hue angles, in degrees) a level's colour may take, so
// that each keeps its meaning: greens, ambers to yellows, reds to oranges;
// no teal, no pink, no magenta.
struct HueFamily {
    double from;
    double to;
};
inline constexpr HueFamily ok_hues{110.0, 185.0};
inline constexpr HueFamily warn_hues{65.0, 115.0};
inline constexpr HueFamily crit_hues{5.0, 60.0};

// The widgets' own level colours.
inline constexpr LevelColours widget_levels{{0, 170, 70}, {200, 170, 0}, {210, 40, 30}};

// The level colours of a look's readable palette (the default look's for
// null): each in its family of hue, chroma and lightness, readable as text
// on every surface, least_text_level_difference from the readable text and
// least_track_difference from the track under every colour vision, and
// apart from each other, least_level_difference in normal vision and
// least_simulated_level_difference under each dichromacy. They come from a
// table that the exhaustive search of bench/level_search.cpp writes, as no
// search fine enough to find them fits in a start-up; a look missing from
// it gets the theme's own levels made readable on `surfaces`.
LevelColours readable_levels(const Theme* theme, std::span<const Rgb> surfaces);

// The readable palette of a theme, or of the default look for null: its
// text, its muted colour for secondary texts and its border for the track,
// each made to read on the look's surfaces, and its readable levels.
ReadablePalette readable_palette(const Theme* theme);

// The palette PANELKIT_CONTRAST=high asks for, which the look took with
// its theme (kit/look.hpp), or null when the colours stay as they are.
const ReadablePalette* high_contrast_palette();

// The palette's colour in `slot` under PANELKIT_CONTRAST=high, else `usual`.
Rgb readable_or(Rgb ReadablePalette::*slot, Rgb usual);

// The palette's level colours under PANELKIT_CONTRAST=high, else `usual`.
LevelColours readable_levels_or(const LevelColours& usual);

// Puts the palette's level colours in place of a widget's own under
// PANELKIT_CONTRAST=high; leaves them alone otherwise.
void use_readable_levels(Rgb& ok, Rgb& warn, Rgb& crit);
