#pragma once

#include <string>

#include "kit/rgb.hpp"
#include "widgets/widget.hpp"

// The total CPU usage as a half-circle gauge: a grey track filled from the
// left by green, amber and red bands, the scale ends, the percentage and a
// caption.
struct XArcGauge : WidgetHead {
    double value = 0.0;
    double warn_at = 70.0;
    double crit_at = 90.0;
    std::string caption = "load";
    Rgb bg_rgb{255, 255, 255};
    Rgb track_rgb{230, 230, 230};
    Rgb ok_rgb{0, 170, 70};
    Rgb warn_rgb{220, 180, 0};
    Rgb crit_rgb{210, 40, 30};

    // Draws the whole gauge into the target; changes nothing in the record.
    void draw(Drawable target) const;
    void draw() const;  // into `window`

    // A record equal to the one last drawn draws the same pixels (with the
    // same theme, look and styles), so an unchanged widget need not be redrawn.
    friend bool operator==(const XArcGauge&, const XArcGauge&) = default;
};

// Set-up over the place's connection and rectangle, with the selected
// theme's colours (or the light defaults without a theme).
XArcGauge make_arc_gauge(const WidgetHead& place);

struct WidgetDamage;

// Where drawing `after` over a drawing of `before` changes pixels.
WidgetDamage arc_gauge_damage(const XArcGauge& before, const XArcGauge& after);

// Draws one band of the gauge into the target between two fractions of
// the scale.
void draw_arc_band(const WidgetHead& head, Drawable target, int cx, int cy, int radius, double from,
                   double to, Rgb rgb, int line_width);
