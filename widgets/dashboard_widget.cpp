/*
 * Takes a widget table through layout and sampling: the needs go out to the layout, and the places
 * that come back are written through each entry's head pointer, so even a const table has its
 * widgets changed.
 */
#include "widgets/dashboard_widget.hpp"

std::vector<LayoutNeeds> layout_needs(const std::vector<DashboardWidget>& widgets) {
    std::vector<LayoutNeeds> needs;
    for (const DashboardWidget& widget : widgets) needs.push_back(widget.needs);
    return needs;
}

DashboardLayout widget_places(const std::vector<DashboardWidget>& widgets) {
    DashboardLayout places;
    for (const DashboardWidget& widget : widgets) {
        const WidgetHead& head = *widget.head;
        // A hidden head keeps its old coordinates, so reporting them would make place_widgets see
        // a change each time for a widget that stays hidden.
        places.push_back(head.visible ? WidgetRect{head.x1, head.y1, head.x2, head.y2}
                                      : WidgetRect{});
    }
    return places;
}

bool place_widgets(const std::vector<DashboardWidget>& widgets, const DashboardLayout& layout) {
    if (widget_places(widgets) == layout) return false;
    // With a layout shorter than the table, the widgets past its end keep their place and
    // visibility.
    for (size_t i = 0; i < widgets.size() && i < layout.size(); ++i) {
        WidgetHead& head = *widgets[i].head;
        head.visible = laid_out(layout[i]);
        if (head.visible) move_widget(head, layout[i]);
    }
    return true;
}

bool place_widgets(const std::vector<DashboardWidget>& widgets, WindowSize window, double scale) {
    return place_widgets(widgets, dashboard_layout_for(layout_needs(widgets), window, scale));
}

void feed_widgets(const std::vector<DashboardWidget>& widgets, const CpuSample& sample,
                  bool priming) {
    for (const DashboardWidget& widget : widgets)
        if (widget.feed != nullptr) widget.feed(*widget.head, sample, priming);
}
