#include "app/window.hpp"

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
