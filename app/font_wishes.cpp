#include "app/font_wishes.hpp"

#include <initializer_list>

#include "kit/fonts.hpp"
#include "widgets/arc_gauge_layout.hpp"
#include "widgets/core_grid_forms.hpp"
#include "widgets/history_graph_layout.hpp"
#include "widgets/load_badge_layout.hpp"
#include "widgets/usage_bar_layout.hpp"
#include "widgets/widget_text.hpp"

namespace {

// Thrown from a font source when the font asked for is not loaded yet.
struct FontNotLoaded {};

// The widget's fonts as its draw takes them, but only those already
// loaded; the first other one is noted, with the two sizes below it, which
// a fitting tries next when a text does not fit (a few fonts more, a round
// trip less).
FontSource loaded_fonts(const WidgetHead& head, std::vector<FixedFontWish>& wanted) {
    return [&head, &wanted, style = widget_style(head)](int size, bool bold) -> const XFontStruct* {
        if (!fixed_font_cached(size, bold)) {
            wanted.push_back({size, bold});
            for (int below = 1; below <= 2 && size - below > 0; ++below)
                wanted.push_back({size - below, bold});
            throw FontNotLoaded{};
        }
        return widget_font(head.display, style, size, bold);
    };
}

// Works out a widget's fitted sizes as far as its loaded fonts go.
template <typename Fit>
void fit_as_far_as_loaded(const WidgetHead& head, std::vector<FixedFontWish>& wanted, Fit fit) {
    try {
        fit(loaded_fonts(head, wanted));
    } catch (const FontNotLoaded&) {
    }
}

// The draw's fonts at the fitted sizes, asked for in its order.
void take(const FontSource& fonts, std::initializer_list<FixedFontWish> draws_with) {
    for (const FixedFontWish& font : draws_with) fonts(font.pixel_size, font.bold);
}

// The fonts the five widgets lack: for each, the first its fitting lacks,
// else the first of those its draw then takes at the fitted sizes, in the
// weights its draw gives them.
std::vector<FixedFontWish> lacking_fonts(const DashboardWidgets& widgets) {
    constexpr bool bold = true, medium = false;
    std::vector<FixedFontWish> wanted;
    const XLoadBadge& badge = widgets.load_badge;
    fit_as_far_as_loaded(badge, wanted, [&](const FontSource& fonts) {
        const LoadBadgeGeometry sizes = fitted_load_badge_geometry(badge, fonts);
        take(fonts,
             {{sizes.title_size, bold}, {sizes.value_size, bold}, {sizes.label_size, medium}});
    });
    const XUsageBar& bar = widgets.usage_bar;
    fit_as_far_as_loaded(bar, wanted, [&](const FontSource& fonts) {
        fonts(fitted_usage_bar_font_size(bar, fonts), bold);
    });
    const XCoreGrid& grid = widgets.core_grid;
    fit_as_far_as_loaded(grid, wanted, [&](const FontSource& fonts) {
        const CoreGridGeometry sizes = fitted_core_grid_geometry(grid, fonts);
        const std::string line = core_grid_title_line(grid, sizes.form);
        take(fonts, {{title_line_size(grid, sizes, line, fonts), bold}, {sizes.label_size, bold}});
    });
    const XArcGauge& gauge = widgets.arc_gauge;
    fit_as_far_as_loaded(gauge, wanted, [&](const FontSource& fonts) {
        const ArcGaugeGeometry sizes = fitted_arc_gauge_geometry(gauge, fonts);
        take(fonts,
             {{sizes.title_size, bold}, {sizes.value_size, bold}, {sizes.scale_size, medium}});
    });
    const XHistoryGraph& graph = widgets.history_graph;
    fit_as_far_as_loaded(graph, wanted, [&](const FontSource& fonts) {
        const HistoryGraphGeometry sizes = fitted_history_graph_geometry(graph, fonts);
        take(fonts,
             {{sizes.title_size, bold}, {sizes.legend_size, medium}, {sizes.axis_size, medium}});
    });
    return wanted;
}

}  // namespace

void prefetch_dashboard_fonts(Display* display, const DashboardWidgets& widgets,
                              const std::vector<std::string>& names) {
    std::vector<FixedFontWish> wanted = lacking_fonts(widgets);
    prefetch_fonts(display, wanted, names);
    // Every round loads at least one font more, of at most two per size.
    for (int round = 0; !wanted.empty() && round < 128; ++round) {
        wanted = lacking_fonts(widgets);
        if (!wanted.empty()) prefetch_fonts(display, wanted);
    }
}
