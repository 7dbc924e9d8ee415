/*
 * Asks the X server and the environment for the scale and for the area windows may use. work_area
 * reads root window properties through `cardinals` and falls back to the whole screen whenever the
 * answer is absent or unusable.
 */
#include "app/screen.hpp"

#include <X11/Xatom.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/resources.hpp"
#include "options/display_scale.hpp"

namespace {

// The CARDINALs of a root window property, empty when it is not set.
std::vector<long> cardinals(Display* display, Window root, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    // The length counts 32-bit units, so at most 1024 values are read, enough for the areas of 256
    // desktops.
    if (XGetWindowProperty(display, root, property, 0, 1024, False, XA_CARDINAL, &type, &format,
                           &count, &remaining, &data) == Success &&
        type == XA_CARDINAL && format == 32) {
        // Xlib hands over format 32 items as longs, even where a long has 64 bits.
        const long* longs = reinterpret_cast<const long*>(data);
        values.assign(longs, longs + count);
    }
    if (data != nullptr) XFree(data);
    return values;
}

}  // namespace

double screen_scale(XrmDatabase resources) {
    std::optional<std::string> dpi = resource_value(resources, "Xft.dpi", "Xft.Dpi");
    // `dpi` owns the text that c_str points to and has to outlive this call.
    return display_scale(std::getenv("PANELKIT_SCALE"), dpi ? dpi->c_str() : nullptr);
}

Rect work_area(Display* display, int screen, const DashboardAtoms& atoms) {
    const Rect whole{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
    Window root = RootWindow(display, screen);
    std::vector<long> areas = cardinals(display, root, atoms.net_workarea);
    if (areas.size() < 4) return whole;
    // One desktop's area needs no asking which desktop is current.
    std::vector<long> desktop = areas.size() > 4
                                    ? cardinals(display, root, atoms.net_current_desktop)
                                    : std::vector<long>{};
    // Four CARDINALs a desktop: left, top, width, height.
    long index = desktop.empty() ? 0 : desktop[0];
    // The division counts complete groups of four, so the reads below stay within the list. With
    // 16 values, desktop 2 uses items 8 to 11 and desktop 4 gets the whole screen.
    if (index < 0 || static_cast<unsigned long>(index) >= areas.size() / 4) return whole;
    const long* area = &areas[4 * static_cast<size_t>(index)];
    Rect found{static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]),
               static_cast<int>(area[3])};
    if (found.width <= 0 || found.height <= 0) return whole;
    return found;
}
