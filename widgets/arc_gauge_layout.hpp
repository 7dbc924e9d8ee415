#pragma once

#include <string>
#include <vector>

#include "kit/rgb.hpp"
#include "widgets/arc_gauge.hpp"
#include "widgets/widget_text.hpp"

// The numbers the gauge is drawn with, from its record and its fonts.

// The X angle (64ths of a degree) of a fraction of the scale: 0 at nine
// o'clock, 1 at three o'clock; truncated toward zero.
int arc_angle(double fraction);

// An arc to draw over the gauge's circle: start and extent in X angles.
struct ArcSpan {
    int start = 0;
    int extent = 0;

    friend bool operator==(const ArcSpan&, const ArcSpan&) = default;
};

// The span of a band between two fractions of the scale: from the angle of
// `to` to that of `from`, at most a full turn, with a start that fits X's
// 16-bit angles.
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

// The circle, the baselines and the font sizes, known before any font is
// loaded.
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

// The same with the font sizes lowered (down to their least sizes at scale 1) until their
// texts fit, measured with the fonts really loaded: the title across the
// panel, "100%" inside the arc's band (down to 8, and on the arc's ends
// where it fits nowhere higher), "0" and "100" under the arc's ends and the
// caption across the panel. 0 for a text left out where no size fits; with
// no room for the percentage, no text is shown.
ArcGaugeGeometry fitted_arc_gauge_geometry(const XArcGauge& gauge, const FontSource& fonts);

// Whether "100%" in that font, on that baseline, lies inside the arc's band
// with 4 pixels to spare and above the arc's ends.
bool percent_inside_arc(const XArcGauge& gauge, const ArcGaugeGeometry& geometry,
                        const TextMetrics& font, int baseline);

// The percentage's baseline where it sits on the arc's ends, for a gauge
// too small to hold it higher up.
int low_percent_baseline(const ArcGaugeGeometry& geometry, const TextMetrics& font);

// Where the texts go, from their fonts' metrics, and the bands to fill: the
// percentage on the geometry's baseline where it fits inside the arc there,
// else on the arc's ends with the caption left out. The caption is left
// out too where, beside "0" and "100", it would come within a space of its
// font of either.
struct ArcGaugeLayout {
    ArcGaugeGeometry geometry;
    std::vector<GaugeBand> bands;
    Rgb value_rgb;
    int title_x = 0;
    int title_baseline = 0;
    int scale_baseline = 0;
    int zero_x = 0;
    int hundred_x = 0;
    std::string percent;
    int percent_x = 0;
    int percent_baseline = 0;
    bool caption_shown = true;
    int caption_x = 0;
    int caption_baseline = 0;
};
ArcGaugeLayout arc_gauge_layout(const XArcGauge& gauge, const TextMetrics& title,
                                const TextMetrics& value, const TextMetrics& scale,
                                const TextMetrics& caption);

// The gauge's font face: works out its fitted sizes through the source, then
// asks it for the fonts its draw takes at them, in the draw's order and
// weights. The fonts are loaded ahead of a frame by going through it.
void fit_fonts(const XArcGauge& gauge, const FontSource& fonts);
