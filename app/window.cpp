#include "app/window.hpp"

#include "options/themes.hpp"

namespace {

constexpr long dashboard_event_mask = KeyPressMask | ButtonPressMask | ButtonReleaseMask |
                                      PointerMotionMask | ExposureMask | StructureNotifyMask;
static_assert(dashboard_event_mask == 0x2804D);

}  // namespace

MainWindow create_main_window(Display* display, int screen, unsigned long background) {
    MainWindow main;
    main.window = XCreateSimpleWindow(display, RootWindow(display, screen), 100, 100, 1024, 768, 1,
                                      BlackPixel(display, screen), background);
    XStoreName(display, main.window, "CPU Dashboard - monitor");
    XSelectInput(display, main.window, dashboard_event_mask);
    main.delete_atom = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, main.window, &main.delete_atom, 1);
    XMapWindow(display, main.window);
    return main;
}

unsigned long window_background(Display* display, int screen, const Theme* theme) {
    if (theme == nullptr) return WhitePixel(display, screen);
    XColor color{};
    color.red = static_cast<unsigned short>(theme->background.red * 257);
    color.green = static_cast<unsigned short>(theme->background.green * 257);
    color.blue = static_cast<unsigned short>(theme->background.blue * 257);
    color.flags = DoRed | DoGreen | DoBlue;
    if (!XAllocColor(display, DefaultColormap(display, screen), &color))
        return WhitePixel(display, screen);
    return color.pixel;
}
