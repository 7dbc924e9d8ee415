#pragma once

#include <cstdlib>
#include <optional>

#include "kit/look.hpp"
#include "options/contrast.hpp"
#include "options/render_mode.hpp"
#include "options/themes.hpp"

// A theme (or none) and its look selected for one test as start-up selects
// them, from the plain look, PANELKIT_ROUNDED vetoing rounding when asked
// and unset otherwise, at a scale, with the contrast asked for; the render
// mode as the test sets it. Afterwards the plain look, no theme, no veto, and the
// mode and contrast as they were: the next test starts where a process
// starts.
class SelectedLook {
  public:
    explicit SelectedLook(const Theme* theme, bool rounding_vetoed = false, double scale = 1.0,
                          std::optional<Contrast> contrast = std::nullopt)
        : mode_(render_mode()), contrast_(contrast_mode()) {
        if (contrast) contrast_mode() = *contrast;
        select(theme, rounding_vetoed, scale);
    }
    // The contrast first: the plain look is made for the contrast in force.
    ~SelectedLook() {
        contrast_mode() = contrast_;
        select(nullptr, false, 1.0);
        render_mode() = mode_;
    }
    SelectedLook(const SelectedLook&) = delete;
    SelectedLook& operator=(const SelectedLook&) = delete;

    static const Theme* select(const Theme* theme, bool rounding_vetoed, double scale) {
        if (rounding_vetoed) {
            setenv("PANELKIT_ROUNDED", "off", 1);
        } else {
            unsetenv("PANELKIT_ROUNDED");
        }
        current_theme = theme;
        current_look() = Look{};
        apply_theme_look(theme);
        scale_look(scale);
        return theme;
    }

  private:
    RenderMode mode_;
    Contrast contrast_;
};
