/*
 * Cuts the filled part of a track into coloured pieces by kind of CPU time, and supplies the
 * colours, track and gap that go with them. Those three choices all turn on whether a
 * high-contrast palette is active, so they change together; the cutting itself takes colours and
 * gap from its caller.
 */
#include "widgets/time_by_kind.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "kit/contrast.hpp"
#include "options/themes.hpp"
#include "widgets/widget_frame.hpp"

KindColours look_kind_colours() {
    const PanelColors colors = panel_colors();
    if (high_contrast_palette() != nullptr)
        return readable_kind_colours(current_theme, look_surfaces(current_theme));
    const std::array<Rgb, 2> tracks{colors.track, colors.grid};
    return kind_colours(current_theme, tracks);
}

// On a track 200 wide with a gap of 1, user 30, system 10 and I/O wait 5 give the spans 0 to 60,
// 61 to 80 and 81 to 90.
std::vector<KindSegment> kind_segments(const Rect& track, const CpuTimeShares& shares,
                                       const KindColours& colours, int gap, bool upward) {
    const std::array<std::pair<double, Rgb>, 4> kinds{{{shares.user, colours.user},
                                                       {shares.system, colours.system},
                                                       {shares.steal, colours.steal},
                                                       {shares.iowait, colours.iowait}}};
    const int length = upward ? track.height : track.width;
    std::vector<KindSegment> segments;
    double through = 0.0;
    int last_end = 0;
    for (const auto& [share, rgb] : kinds) {
        if (!(share > 0.0)) continue;
        // Shares adding up to more than 100 are cut at the track's end: after 70, a share of 40
        // gets only 30.
        through = std::min(through + share, 100.0);
        const int start = last_end + (segments.empty() ? 0 : gap);
        // Rounding the running total, not each share, keeps errors from adding up. A skipped piece
        // still counts in the total, so the next one drawn reaches over its share.
        const int end = static_cast<int>(std::lround(length * through / 100.0));
        // A piece the gap leaves no room for is not drawn, and takes none.
        if (end <= start) continue;
        const int size = end - start;
        // Window y grows downwards, so an upward piece has its top at its end, counted from the
        // track's bottom.
        segments.push_back(
            KindSegment{upward ? Rect{track.x, track.y + track.height - end, track.width, size}
                               : Rect{track.x + start, track.y, size, track.height},
                        rgb});
        last_end = end;
    }
    return segments;
}

Rgb kind_track_rgb(Rgb track, Rgb panel) {
    return high_contrast_palette() != nullptr ? panel : track;
}

int kind_gap(const WidgetHead& head) {
    return high_contrast_palette() != nullptr ? scaled(head, 1) : 0;
}
