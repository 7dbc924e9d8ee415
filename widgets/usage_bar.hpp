#pragma once

#include "kit/rgb.hpp"
#include "widgets/widget.hpp"

// The total CPU usage as a horizontal bar between its title and its
// percentage, filled with a gradient from green through yellow to red.
struct XUsageBar : WidgetHead {
    double value = 0.0;
    double max_value = 100.0;
    Rgb bg_rgb{255, 255, 255};
    bool use_bg_rgb = false;
    Rgb muted_rgb{150, 150, 150};
    Rgb track_rgb{230, 230, 230};

    // Draws the whole bar into the target; changes nothing in the record.
    void draw(Drawable target) const;
    void draw() const;  // into `window`

    // A record equal to the one last drawn draws the same pixels (with the
    // same theme, look and styles), so an unchanged widget need not be redrawn.
    friend bool operator==(const XUsageBar&, const XUsageBar&) = default;
};

// Set-up over the place's connection and rectangle, with the selected
// theme's colours (or the light defaults without a theme).
XUsageBar make_usage_bar(const WidgetHead& place);

struct WidgetDamage;

// Where drawing `after` over a drawing of `before` changes pixels.
WidgetDamage usage_bar_damage(const XUsageBar& before, const XUsageBar& after);
