#include "app/font_wishes.hpp"

#include "kit/fonts.hpp"
#include "kit/styles.hpp"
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

// The fonts the widgets lack: for each, the first its fitting lacks, else
// the first of those its draw then takes at the fitted sizes, in the
// weights its draw gives them.
std::vector<FixedFontWish> lacking_fonts(const std::vector<DashboardWidget>& widgets) {
    std::vector<FixedFontWish> wanted;
    for (const DashboardWidget& widget : widgets) {
        try {
            widget.fit_fonts(*widget.head, loaded_fonts(*widget.head, wanted));
        } catch (const FontNotLoaded&) {
        }
    }
    return wanted;
}

}  // namespace

void prefetch_dashboard_fonts(Display* display, const std::vector<DashboardWidget>& widgets,
                              const std::vector<std::string>& names) {
    std::vector<FixedFontWish> wanted = lacking_fonts(widgets);
    prefetch_fonts(display, wanted, names);
    // Every round loads at least one font more, of at most two per size.
    for (int round = 0; !wanted.empty() && round < 128; ++round) {
        wanted = lacking_fonts(widgets);
        if (!wanted.empty()) prefetch_fonts(display, wanted);
    }
}
