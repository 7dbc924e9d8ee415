#pragma once

#include <string>
#include <vector>

#include "kit/rgb.hpp"
#include "widgets/drawing.hpp"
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

    // Draws the whole gauge; changes nothing in the record.
    void draw() const;
};

// Set-up over the place's connection and rectangle, with the selected
// theme's colours (or the light defaults without a theme).
XArcGauge make_arc_gauge(const WidgetHead& place);

// The X angle (64ths of a degree) of a fraction of the scale: 0 at nine
// o'clock, 1 at three o'clock; truncated toward zero.
int arc_angle(double fraction);

// An arc to draw over the gauge's circle: start and extent in X angles.
struct ArcSpan {
    int start = 0;
    int extent = 0;

    friend bool operator==(const ArcSpan&, const ArcSpan&) = default;
};

// The span of a band between two fractions of the scale.
ArcSpan arc_band_span(double from, double to);

// A band of the gauge between two fractions of the scale.
struct GaugeBand {
    double from = 0.0;
    double to = 0.0;
    Rgb rgb;
};

// The filled bands, green first and always (from the left end, possibly
// empty); amber and red only once the value passes their thresholds.
std::vector<GaugeBand> arc_gauge_bands(const XArcGauge& gauge);

// The colour of the percentage: red from crit_at, green below warn_at.
Rgb arc_gauge_value_rgb(const XArcGauge& gauge);

struct ArcGaugeGeometry {
    int cx = 0;
    int cy = 0;
    int radius = 0;
    int scale_baseline = 0;
    int value_baseline = 0;
    int title_size = 0;
    int value_size = 0;
    int scale_size = 0;  // also the caption's
};
ArcGaugeGeometry arc_gauge_geometry(const XArcGauge& gauge);

// Where the texts go, from their fonts' metrics.
struct ArcGaugeLayout {
    int title_x = 0;
    int title_baseline = 0;
    int zero_x = 0;
    int hundred_x = 0;
    std::string percent;
    int percent_x = 0;
    int caption_x = 0;
    int caption_baseline = 0;
};
ArcGaugeLayout layout_arc_gauge(const XArcGauge& gauge, const ArcGaugeGeometry& geometry,
                                const TextMetrics& title, const TextMetrics& value,
                                const TextMetrics& scale, const TextMetrics& caption);

// Draws one band of the gauge between two fractions of the scale.
void draw_arc_band(const WidgetHead& head, int cx, int cy, int radius, double from, double to,
                   Rgb rgb, int line_width);
