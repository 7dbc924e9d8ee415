#pragma once

#include <vector>

#include "widgets/dashboard_layout.hpp"
#include "widgets/display_list.hpp"
#include "widgets/widget.hpp"
#include "widgets/widget_frame.hpp"
#include "widgets/widget_text.hpp"

struct CpuSample;

// One widget as the dashboard goes over it: its record, which begins with
// the head, what it needs of the layout, and its faces. The layout, the
// font fitting ahead of a frame, the recording of a frame and the feeding
// of a sample each go over a table of these, in the table's order, which
// is also the order the widgets are drawn in.
struct DashboardWidget {
    WidgetHead* head = nullptr;
    LayoutNeeds needs;
    // Records the widget's items into the list, grouped by their GC values
    // in the scratch given (record_list).
    void (*record)(const WidgetHead& widget, DisplayList& list, GroupingScratch& scratch) = nullptr;
    // Works out its fitted font sizes through the source and asks it for
    // the fonts its draw takes.
    void (*fit_fonts)(const WidgetHead& widget, const FontSource& fonts) = nullptr;
    // Takes its part of a sample (the priming one fills its history); null
    // for a widget that takes none.
    void (*feed)(WidgetHead& widget, const CpuSample& sample, bool priming) = nullptr;
};

// The table entry of a widget record: its faces are the record's
// `draw(DisplayList&) const`, the `fit_fonts` and, where there is one,
// the `feed` declared for its type where the entry is made.
template <typename Widget>
DashboardWidget widget_entry(Widget& widget, const LayoutNeeds& needs) {
    DashboardWidget entry{&widget, needs};
    entry.record = [](const WidgetHead& head, DisplayList& list, GroupingScratch& scratch) {
        record_list(static_cast<const Widget&>(head), list, scratch);
    };
    entry.fit_fonts = [](const WidgetHead& head, const FontSource& fonts) {
        fit_fonts(static_cast<const Widget&>(head), fonts);
    };
    if constexpr (requires(Widget & fed, const CpuSample& sample) { feed(fed, sample, true); }) {
        entry.feed = [](WidgetHead& head, const CpuSample& sample, bool priming) {
            feed(static_cast<Widget&>(head), sample, priming);
        };
    }
    return entry;
}

// The needs of every widget of a table, in its order, for the layout.
std::vector<LayoutNeeds> layout_needs(const std::vector<DashboardWidget>& widgets);

// Where each widget of the table is: an empty place for one that is hidden.
DashboardLayout widget_places(const std::vector<DashboardWidget>& widgets);

// Moves each widget of the table to its place in the layout and shows it,
// or hides it where it is when the layout steps it aside; false when every
// widget was there already.
bool place_widgets(const std::vector<DashboardWidget>& widgets, const DashboardLayout& layout);

// The same with the table's layout for a window of this size.
bool place_widgets(const std::vector<DashboardWidget>& widgets, WindowSize window, double scale);

// Feeds a sample to every widget of the table that takes one.
void feed_widgets(const std::vector<DashboardWidget>& widgets, const CpuSample& sample,
                  bool priming);
