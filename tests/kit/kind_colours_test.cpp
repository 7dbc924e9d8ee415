#include "kit/kind_colours.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "kit/contrast.hpp"
#include "kit/theme_colors.hpp"
#include "options/themes.hpp"
#include "tests/support/colour_difference.hpp"

namespace {

// Every look: the widgets' own (null) and each theme.
std::vector<const Theme*> every_look() {
    std::vector<const Theme*> looks{nullptr};
    for (const Theme& theme : theme_table) looks.push_back(&theme);
    return looks;
}

std::string look_name(const Theme* theme) {
    return theme == nullptr ? "the widgets' own look" : theme->name;
}

// The bar's track (the panel colour) and the grid's (the border), as the
// widgets take them.
std::array<Rgb, 2> tracks_of(const Theme* theme) {
    if (theme == nullptr) return {Rgb{230, 230, 230}, Rgb{225, 225, 225}};
    return {to_rgb(theme->panel), to_rgb(theme->border)};
}

std::array<Rgb, 4> kinds_of(const KindColours& colours) {
    return {colours.user, colours.system, colours.iowait, colours.steal};
}

double normal_difference(Rgb one, Rgb other) {
    return ciede2000(lab_of(one), lab_of(other));
}

}  // namespace

TEST(KindColours, EveryLooksKindsReadAsOtherColours) {
    for (const Theme* theme : every_look()) {
        SCOPED_TRACE(look_name(theme));
        const std::array<Rgb, 2> tracks = tracks_of(theme);
        const std::array<Rgb, 4> kinds = kinds_of(kind_colours(theme, tracks));
        for (size_t i = 0; i < kinds.size(); ++i) {
            for (size_t j = i + 1; j < kinds.size(); ++j)
                EXPECT_GE(normal_difference(kinds[i], kinds[j]), least_kind_difference)
                    << "kinds " << i << " and " << j;
            for (Rgb track : tracks)
                EXPECT_GE(normal_difference(kinds[i], track), least_track_difference)
                    << "kind " << i << " on the track";
        }
    }
}

// The readable kinds are drawn over the panel, a gap of it between each two:
// they read as marks on every surface of the look, and apart under every
// colour vision.
TEST(KindColours, EveryLooksReadableKindsReadOnItsSurfacesAndApartForEveryVision) {
    for (const Theme* theme : every_look()) {
        SCOPED_TRACE(look_name(theme));
        const std::vector<Rgb> tracks = look_surfaces(theme);
        const std::array<Rgb, 4> kinds = kinds_of(readable_kind_colours(theme, tracks));
        for (size_t i = 0; i < kinds.size(); ++i) {
            for (size_t j = i + 1; j < kinds.size(); ++j) {
                EXPECT_GE(normal_difference(kinds[i], kinds[j]), least_kind_difference)
                    << "kinds " << i << " and " << j;
                EXPECT_GE(least_difference(kinds[i], kinds[j]), least_readable_kind_difference)
                    << "kinds " << i << " and " << j;
            }
            for (Rgb track : tracks)
                EXPECT_GE(contrast_ratio(kinds[i], track), least_mark_contrast)
                    << "kind " << i << " on the track";
        }
    }
}
