#include "app/window.hpp"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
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
// Ties the names to the number: adding KeyReleaseMask, for instance, would make it 0x3806F and
// stop the build until both agree.
static_assert(dashboard_event_mask == 0x3806D);

// How long a window manager that offers to say how large its frame is gets
// to say it.
constexpr std::chrono::milliseconds frame_extents_wait{200};

// A property of 32-bit items of the given type, empty when it is not set.
std::vector<long> long_property(Display* display, Window window, Atom property, Atom type) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    // The server returns no items when the type differs from the one asked for, and type None when
    // the property is missing; both end as an empty list. At most 4096 items are read.
    if (XGetWindowProperty(display, window, property, 0, 4096, False, type, &actual, &format,
                           &count, &remaining, &data) == Success &&
        actual == type && format == 32) {
        const long* longs = reinterpret_cast<const long*>(data);
        values.assign(longs, longs + count);
    }
    // Freed whether or not the values were used, since Xlib can allocate the buffer even when it
    // holds no items.
    if (data != nullptr) XFree(data);
    return values;
}

// _NET_WM_ICON: for each size its width, its height and its ARGB pixels,
// one CARDINAL each (a long on the client side, whatever its width).
std::vector<long> icon_property() {
    std::vector<long> data;
    for (int size : {32, 16}) {
        data.push_back(size);
        data.push_back(size);
        for (uint32_t pixel : render_icon(size)) data.push_back(static_cast<long>(pixel));
    }
    return data;
}

// A title as X programs store it for WM_NAME and WM_ICON_NAME: STRING where
// Latin-1 holds it, else COMPOUND_TEXT; a text that is not UTF-8 goes as it
// is.
void set_title_property(Display* display, Window window, const std::string& text,
                        void (*set)(Display*, Window, XTextProperty*)) {
    char* list[] = {const_cast<char*>(text.c_str())};
    XTextProperty property{};
    const bool converted =
        Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &property) >= Success;
    if (!converted)
        property = {reinterpret_cast<unsigned char*>(list[0]), XA_STRING, 8, text.size()};
    set(display, window, &property);
    if (converted) XFree(property.value);
}

void set_utf8_property(Display* display, Window window, Atom property, Atom utf8_string,
                       const std::string& text) {
    XChangeProperty(display, window, property, utf8_string, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
}

void describe_to_window_manager(Display* display, const MainWindow& main,
                                const DashboardAtoms& atoms, const UserPlacement& user,
                                WindowSize smallest, const ToolkitOptions& toolkit, int argc,
                                char** argv) {
    const WindowPlacement& placement = user.placement;
    // Resizable down to the smallest size, with no largest. The position is
    // where the frame's corner goes: NorthWest gravity, or the corner a
    // -geometry's offsets count from.
    XSizeHints size{};
    size.flags = (user.user_position ? USPosition : PPosition) | (user.user_size ? USSize : PSize) |
                 PMinSize | PWinGravity;
    size.win_gravity = user.gravity;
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

    // Also sets WM_CLIENT_MACHINE; WM_NAME stays as the window was created.
    const Window window = main.window;
    XSetWMProperties(display, window, nullptr, nullptr, argc > 0 ? argv : nullptr,
                     argc > 0 ? argc : 0, &size, &hints, &class_hint);
    set_title_property(display, window, main.title, XSetWMIconName);

    long pid = getpid();
    XChangeProperty(display, window, atoms.net_wm_pid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    set_utf8_property(display, window, atoms.net_wm_name, atoms.utf8_string, main.title);
    set_utf8_property(display, window, atoms.net_wm_icon_name, atoms.utf8_string, main.title);
    std::vector<long> icon = icon_property();
    XChangeProperty(display, window, atoms.net_wm_icon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(icon.data()), static_cast<int>(icon.size()));
}

}  // namespace

MainWindow create_main_window(Display* display, int screen, const DashboardAtoms& atoms,
                              unsigned long background, const WindowPlacement& placement,
                              const std::string& title) {
    MainWindow main;
    main.title = title;
    main.window = XCreateSimpleWindow(display, RootWindow(display, screen), placement.x,
                                      placement.y, static_cast<unsigned>(placement.width),
                                      static_cast<unsigned>(placement.height), window_border,
                                      BlackPixel(display, screen), background);
    // A resize keeps the pixels where they are until the new frame covers
    // them, instead of the server clearing the window first.
    XSetWindowAttributes attributes{};
    attributes.bit_gravity = NorthWestGravity;
    XChangeWindowAttributes(display, main.window, CWBitGravity, &attributes);
    XGCValues fill{};
    fill.foreground = background;
    main.background_gc = XCreateGC(display, main.window, GCForeground, &fill);
    set_title_property(display, main.window, title, XSetWMName);
    XSelectInput(display, main.window, dashboard_event_mask);
    main.delete_atom = atoms.wm_delete_window;
    XSetWMProtocols(display, main.window, &main.delete_atom, 1);
    return main;
}

// Asks the window manager how large a frame it would put around the window, which need not be
// mapped yet, and polls the window for the reply. Gives nullopt when the manager does not offer
// this or does not answer in time.
std::optional<FrameExtents> frame_extents(Display* display, Window window,
                                          const DashboardAtoms& atoms) {
    const Window root = DefaultRootWindow(display);
    const std::vector<long> supported = long_property(display, root, atoms.net_supported, XA_ATOM);
    auto supports = [&](Atom atom) {
        return std::find(supported.begin(), supported.end(), static_cast<long>(atom)) !=
               supported.end();
    };
    // Both atoms have to be listed; otherwise it returns at once rather than spend the whole wait
    // on a reply that is not promised.
    if (!supports(atoms.net_request_frame_extents) || !supports(atoms.net_frame_extents))
        return std::nullopt;
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = atoms.net_request_frame_extents;
    request.xclient.format = 32;
    // Goes to the root window with the masks a window manager listens on. It may sit in Xlib's
    // buffer until the first property read below, whose round trip sends it off.
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    const auto deadline = std::chrono::steady_clock::now() + frame_extents_wait;
    // Reads before looking at the clock, so there is at least one try. With 5 ms between tries,
    // 200 ms allows about 40.
    do {
        const std::vector<long> sides =
            long_property(display, window, atoms.net_frame_extents, XA_CARDINAL);
        // Left, right, top, bottom.
        if (sides.size() >= 4)
            return FrameExtents{static_cast<int>(sides[0]), static_cast<int>(sides[1]),
                                static_cast<int>(sides[2]), static_cast<int>(sides[3])};
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

void map_main_window(Display* display, const MainWindow& main, const DashboardAtoms& atoms,
                     const UserPlacement& user, WindowSize smallest, const ToolkitOptions& toolkit,
                     int argc, char** argv) {
    const WindowPlacement& placement = user.placement;
    XMoveResizeWindow(display, main.window, placement.x, placement.y,
                      static_cast<unsigned>(placement.width),
                      static_cast<unsigned>(placement.height));
    describe_to_window_manager(display, main, atoms, user, smallest, toolkit, argc, argv);
    XMapWindow(display, main.window);
}

void keep_pixels_when_exposed(Display* display, const MainWindow& main) {
    // With no background the server leaves exposed areas as they are, so old pixels stay until
    // something is drawn over them.
    XSetWindowBackgroundPixmap(display, main.window, None);
}

void fill_uncovered_strips(Display* display, const MainWindow& main, WindowSize before,
                           WindowSize after) {
    // Relies on the NorthWest bit gravity set at creation: the old pixels stay in the top-left
    // corner, so only these strips lack content. A window that did not grow gives no strips.
    for (const Rect& strip : uncovered_strips(before, after))
        XFillRectangle(display, main.window, main.background_gc, strip.x, strip.y,
                       static_cast<unsigned>(strip.width), static_cast<unsigned>(strip.height));
}

unsigned long window_background(Display* display, int screen, const Theme* theme) {
    if (theme == nullptr) return WhitePixel(display, screen);
    // X colours have 16 bits a channel. Multiplying by 257 repeats the byte, so 255 becomes 65535
    // and 128 becomes 32896, where a shift by 8 would leave full intensity at 65280.
    return exact_pixel(display, screen, static_cast<unsigned short>(theme->background.red * 257),
                       static_cast<unsigned short>(theme->background.green * 257),
                       static_cast<unsigned short>(theme->background.blue * 257),
                       WhitePixel(display, screen));
}
