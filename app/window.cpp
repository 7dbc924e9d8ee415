#include "app/window.hpp"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/icon.hpp"
#include "kit/colors.hpp"
#include "options/themes.hpp"
#include "options/toolkit_options.hpp"

namespace {

// With the visibility changes, so that a window wholly covered gets no
// frames, and the pointer's leaving, so that the grid stops naming a core.
constexpr long dashboard_event_mask = KeyPressMask | ButtonPressMask | ButtonReleaseMask |
                                      LeaveWindowMask | PointerMotionMask | ExposureMask |
                                      VisibilityChangeMask | StructureNotifyMask;
static_assert(dashboard_event_mask == 0x3806D);

constexpr char title[] = "CPU Dashboard - monitor";

// _NET_WM_ICON: for each size its width, its height and its ARGB words,
// one CARDINAL each (a long on the client side, whatever its width).
std::vector<long> icon_property() {
    std::vector<long> data;
    for (int size : {32, 16}) {
        data.push_back(size);
        data.push_back(size);
        for (uint32_t word : render_icon(size)) data.push_back(static_cast<long>(word));
    }
    return data;
}

void describe_to_window_manager(Display* display, Window window, const DashboardAtoms& atoms,
                                const UserPlacement& user, WindowSize smallest,
                                const ToolkitOptions& toolkit, int argc, char** argv) {
    const WindowPlacement& placement = user.placement;
    // Resizable down to the smallest size, with no largest.
    XSizeHints size{};
    size.flags = (user.user_position ? USPosition : PPosition) | (user.user_size ? USSize : PSize) |
                 PMinSize;
    // The corner a -geometry's offsets count from stays where they put it.
    if (user.user_position) {
        size.flags |= PWinGravity;
        size.win_gravity = user.gravity;
    }
    size.x = placement.x;
    size.y = placement.y;
    size.width = placement.width;
    size.height = placement.height;
    size.min_width = smallest.width;
    size.min_height = smallest.height;

    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = toolkit.iconic ? IconicState : NormalState;

    std::string res_name = toolkit.instance_name;
    std::string res_class = resource_class;
    XClassHint class_hint{res_name.data(), res_class.data()};

    // Also sets WM_CLIENT_MACHINE; WM_NAME stays as XStoreName left it.
    XSetWMProperties(display, window, nullptr, nullptr, argc > 0 ? argv : nullptr,
                     argc > 0 ? argc : 0, &size, &hints, &class_hint);
    XSetIconName(display, window, title);

    long pid = getpid();
    XChangeProperty(display, window, atoms.net_wm_pid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    XChangeProperty(display, window, atoms.net_wm_name, atoms.utf8_string, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title), sizeof title - 1);
    std::vector<long> icon = icon_property();
    XChangeProperty(display, window, atoms.net_wm_icon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(icon.data()), static_cast<int>(icon.size()));
}

}  // namespace

MainWindow create_main_window(Display* display, int screen, const DashboardAtoms& atoms,
                              unsigned long background, const UserPlacement& user,
                              WindowSize smallest, const ToolkitOptions& toolkit, int argc,
                              char** argv) {
    const WindowPlacement& placement = user.placement;
    MainWindow main;
    main.window = XCreateSimpleWindow(display, RootWindow(display, screen), placement.x,
                                      placement.y, static_cast<unsigned>(placement.width),
                                      static_cast<unsigned>(placement.height), window_border,
                                      BlackPixel(display, screen), background);
    XStoreName(display, main.window, title);
    XSelectInput(display, main.window, dashboard_event_mask);
    main.delete_atom = atoms.wm_delete_window;
    XSetWMProtocols(display, main.window, &main.delete_atom, 1);
    describe_to_window_manager(display, main.window, atoms, user, smallest, toolkit, argc, argv);
    XMapWindow(display, main.window);
    return main;
}

unsigned long window_background(Display* display, int screen, const Theme* theme) {
    if (theme == nullptr) return WhitePixel(display, screen);
    return exact_pixel(display, screen, static_cast<unsigned short>(theme->background.red * 257),
                       static_cast<unsigned short>(theme->background.green * 257),
                       static_cast<unsigned short>(theme->background.blue * 257),
                       WhitePixel(display, screen));
}
