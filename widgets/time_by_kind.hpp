#pragma once

#include <vector>

#include "kit/kind_colours.hpp"
#include "kit/rect.hpp"
#include "metrics/cpu_times.hpp"
#include "widgets/widget.hpp"

// CPU time by kind as the bar, the grid's bars and its tiles draw it: the
// filled part of a track cut into one segment per kind.

// The kinds of the selected look over the tracks the bar and the grid
// draw; under PANELKIT_CONTRAST=high its readable kinds, over the panel.
KindColours look_kind_colours();

// The track the kinds are drawn over: the widget's own, or under
// PANELKIT_CONTRAST=high its panel, on which every kind reads as a mark
// (no colour reads at 3 : 1 on a track that itself reads on the panel
// and still leaves four kinds apart for every colour vision).
Rgb kind_track_rgb(Rgb track, Rgb panel);

// One kind's piece of a track.
struct KindSegment {
    Rect rect;
    Rgb rgb;

    friend bool operator==(const KindSegment&, const KindSegment&) = default;
};

// The busy kinds, user, system and steal, from the track's left end (from
// its bottom when `upward`), then I/O wait after them, which is idle time;
// each piece as long as its share of the track, its ends rounded to the
// pixel from the start of the track, empty pieces left out. With a `gap`,
// each piece after the first leaves that many pixels of the track between
// it and the one before, so that every piece borders the track alone.
std::vector<KindSegment> kind_segments(const Rect& track, const CpuTimeShares& shares,
                                       const KindColours& colours, int gap, bool upward);

// The gap between pieces: a pixel at scale 1 under the readable colours,
// whose pieces read against the track, none otherwise.
int kind_gap(const WidgetHead& head);
