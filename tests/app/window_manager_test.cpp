// What a window manager learns about the dashboard's window: the test takes
// the window manager's place on a private Xvfb and reads every property when
// the window asks to be mapped, as a real one would.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/record.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/icon.hpp"
#include "tests/support/process.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"

using namespace std::chrono_literals;

namespace {

// The window of the first map request the server redirects to us, or 0.
Window wait_for_map_request(Display* display, std::chrono::milliseconds timeout) {
    // The clock is monotonic, so a change of the system time neither shortens nor stretches the
    // wait.
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // XPending never blocks, and XNextEvent is called only when an event is queued, so a
        // silent server cannot hold the loop past its deadline. Events of other types are dropped
        // on the way.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapRequest) return event.xmaprequest.window;
        }
        std::this_thread::sleep_for(10ms);
    }
    return 0;
}

// A window property as read back. Type and format stay 0 when the property is absent, and at most
// one of the two containers is filled, by format; format 16 fills neither.
struct Property {
    Atom type = 0;
    int format = 0;
    std::vector<long> longs;  // format 32
    std::string bytes;        // format 8
};

// Reads a property of whatever type it has, so the caller checks the type itself. An absent one
// gives empty containers, which then fail the caller's comparisons.
Property read_property(Display* display, Window window, const char* name) {
    Property property;
    Atom atom = XInternAtom(display, name, False);
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    // The length limit counts 32-bit units, so 1 << 20 allows 4 MiB, far more than the 1284 units
    // the icon takes. The call leaves the property on the window.
    if (XGetWindowProperty(display, window, atom, 0, 1 << 20, False, AnyPropertyType,
                           &property.type, &property.format, &count, &remaining, &data) != Success)
        return property;
    if (property.format == 32) {
        // Xlib hands format 32 items over as an array of long, even where long has 64 bits, so the
        // buffer must not be read as uint32_t. The count is of items, not bytes.
        const long* values = reinterpret_cast<const long*>(data);
        property.longs.assign(values, values + count);
    } else if (property.format == 8) {
        // Taking the count rather than stopping at a zero byte keeps the zeros inside WM_CLASS.
        property.bytes.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data != nullptr) XFree(data);
    return property;
}

// One request of the dashboard as the RECORD extension saw it.
struct Request {
    int opcode = 0;
    // Stays 0 for requests other than MapWindow and ChangeProperty.
    uint32_t window = 0;
    uint32_t property = 0;  // ChangeProperty only
};

// Called by Xlib for each piece of recorded data; the closure is the vector the test passed when
// it enabled the context. Requests are appended in the order they arrive, which the test later
// relies on to tell before from after.
void record_request(XPointer closure, XRecordInterceptData* data) {
    // The length counts 4-byte units, so 2 covers the 8 bytes up to the end of the window field.
    // Data of other categories, such as the start of recording, carries no client request.
    if (data->category == XRecordFromClient && data->data_len >= 2) {
        Request request;
        request.opcode = data->data[0];
        // Copies with memcpy, as the byte buffer promises no alignment for a 32-bit read. In both
        // requests the window is at byte 4; ChangeProperty has the property's atom at byte 8,
        // hence the check for a third unit.
        auto word = [&](int offset) {
            uint32_t value;
            std::memcpy(&value, data->data + offset, 4);
            return value;
        };
        if (request.opcode == X_MapWindow) request.window = word(4);
        if (request.opcode == X_ChangeProperty && data->data_len >= 3) {
            request.window = word(4);
            request.property = word(8);
        }
        reinterpret_cast<std::vector<Request>*>(closure)->push_back(request);
    }
    // The callback owns the data whatever its category, so it is freed outside the condition.
    XRecordFreeData(data);
}

// The last byte is held back from gethostname and stays zero, so even a cut name is terminated.
std::string host_name() {
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

}  // namespace

TEST(WindowManagerView, EveryPropertyIsSetWhenTheWindowAsksToBeMapped) {
    Xvfb server;
    Display* display = server.open();
    Window root = DefaultRootWindow(display);
    // With this mask held, another client's attempt to map a child of the root becomes a
    // MapRequest event and the window stays unmapped. The sync makes sure the server has it before
    // the dashboard starts.
    XSelectInput(display, root, SubstructureRedirectMask);
    XSync(display, False);

    // The last argument contains spaces, so WM_COMMAND matches only if argument boundaries
    // survive; it also causes the message expected on stderr at the end.
    const std::vector<std::string> args{"--render-mode", "dirty", "a stray word"};
    DashboardProcess dashboard(
        args, {{"DISPLAY", server.display_name()}, {"PANELKIT_THEME", std::nullopt}});
    Window window = wait_for_map_request(display, 10s);
    ASSERT_NE(window, 0u) << "the dashboard never asked to be mapped";

    Property wm_class = read_property(display, window, "WM_CLASS");
    EXPECT_EQ(wm_class.type, XA_STRING);
    // The length is given because the text holds zeros: 13 + 1 for the first name and 12 + 1 for
    // the second make 27.
    EXPECT_EQ(wm_class.bytes, std::string("cpu-dashboard\0CpuDashboard\0", 27));

    Property machine = read_property(display, window, "WM_CLIENT_MACHINE");
    EXPECT_EQ(machine.type, XA_STRING);
    EXPECT_EQ(machine.bytes, host_name());

    char** command = nullptr;
    int command_count = 0;
    ASSERT_TRUE(XGetCommand(display, window, &command, &command_count));
    std::vector<std::string> expected_command{CPU_DASHBOARD_BINARY};
    expected_command.insert(expected_command.end(), args.begin(), args.end());
    EXPECT_EQ(std::vector<std::string>(command, command + command_count), expected_command);
    XFreeStringList(command);

    Property pid = read_property(display, window, "_NET_WM_PID");
    EXPECT_EQ(pid.type, XA_CARDINAL);
    EXPECT_EQ(pid.longs, std::vector<long>{dashboard.pid()});

    Property net_name = read_property(display, window, "_NET_WM_NAME");
    EXPECT_EQ(net_name.type, XInternAtom(display, "UTF8_STRING", False));
    EXPECT_EQ(net_name.format, 8);
    EXPECT_EQ(net_name.bytes, "CPU Dashboard - monitor");
    Property net_icon_name = read_property(display, window, "_NET_WM_ICON_NAME");
    EXPECT_EQ(net_icon_name.type, XInternAtom(display, "UTF8_STRING", False));
    EXPECT_EQ(net_icon_name.bytes, "CPU Dashboard - monitor");
    for (const char* name : {"WM_NAME", "WM_ICON_NAME"}) {
        Property property = read_property(display, window, name);
        EXPECT_EQ(property.type, XA_STRING) << name;
        EXPECT_EQ(property.bytes, "CPU Dashboard - monitor") << name;
    }

    XSizeHints size{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(display, window, &size, &supplied));
    // Resizable down to the least layout, with no largest; the position is
    // where the frame's corner goes.
    EXPECT_EQ(size.flags, PPosition | PSize | PMinSize | PWinGravity);
    EXPECT_EQ(size.win_gravity, NorthWestGravity);
    EXPECT_EQ(size.x, 100);
    EXPECT_EQ(size.y, 100);
    EXPECT_EQ(size.width, 1024);
    EXPECT_EQ(size.height, 768);
    EXPECT_EQ(size.min_width, 120);
    EXPECT_EQ(size.min_height, 90);

    XWMHints* hints = XGetWMHints(display, window);
    ASSERT_NE(hints, nullptr);
    EXPECT_EQ(hints->flags, InputHint | StateHint);
    EXPECT_EQ(hints->input, True);
    EXPECT_EQ(hints->initial_state, NormalState);
    XFree(hints);

    // The window manager gets the pictures the build installs as PNG icons
    // (the icon's tests compare those files with these pictures).
    Property icon = read_property(display, window, "_NET_WM_ICON");
    EXPECT_EQ(icon.type, XA_CARDINAL);
    std::vector<uint32_t> expected_icon;
    // Each picture is its width, its height and then its pixels, with the larger first, so the
    // order of the sizes matters to the comparison.
    for (int side : {32, 16}) {
        expected_icon.push_back(side);
        expected_icon.push_back(side);
        for (uint32_t word : render_icon(side)) expected_icon.push_back(word);
    }
    std::vector<uint32_t> icon_words;
    // A pixel with its top bit set may arrive as a negative long; the cast keeps the low 32 bits,
    // which are the pixel.
    for (long value : icon.longs) icon_words.push_back(static_cast<uint32_t>(value));
    ASSERT_EQ(icon_words.size(), 2u + 32 * 32 + 2u + 16 * 16);
    EXPECT_EQ(icon_words, expected_icon);

    // Granted its place, the dashboard runs as usual.
    XMapWindow(display, window);
    // The redirect does not apply to the client that holds it, so this connection's own map
    // request takes effect.
    XSync(display, False);
    ASSERT_NE(wait_for_window(display, "CPU Dashboard - monitor"), 0u);
    press_key(display, window, XK_Escape);
    EXPECT_EQ(dashboard.wait_exit(5s), 0);
    EXPECT_EQ(dashboard.err(), "cpu-dashboard: ignoring argument 'a stray word'\n");
    XCloseDisplay(display);
}

TEST(WindowManagerView, PropertiesAreSetBeforeTheWindowIsMapped) {
    Xvfb server;
    Display* display = server.open();
    // Recording needs two connections besides the one for ordinary queries: one controls the
    // context, the other is taken up by the recorded stream while the context is enabled.
    Display* control = server.open();
    Display* data = server.open();
    int major = 0, minor = 0;
    ASSERT_TRUE(XRecordQueryVersion(control, &major, &minor)) << "the server lacks RECORD";

    XRecordRange* range = XRecordAllocRange();
    // The range takes in the opcodes between these two as well; the search and the loop below pass
    // over such requests.
    range->core_requests.first = X_MapWindow;
    range->core_requests.last = X_ChangeProperty;
    // Covers only clients that connect later, so the dashboard is recorded and the three
    // connections above are not. Recording must therefore be enabled before the dashboard starts.
    XRecordClientSpec clients = XRecordFutureClients;
    XRecordContext context = XRecordCreateContext(control, 0, &clients, 1, &range, 1);
    ASSERT_NE(context, 0u);
    // The context is created on one connection and enabled on another, so the server must have
    // handled its creation first.
    XSync(control, False);
    std::vector<Request> requests;
    // Returns at once. The callback runs while replies are processed on the data connection, and
    // the vector must outlive that.
    ASSERT_TRUE(XRecordEnableContextAsync(data, context, record_request,
                                          reinterpret_cast<XPointer>(&requests)));

    DashboardProcess dashboard(
        {}, {{"DISPLAY", server.display_name()}, {"PANELKIT_THEME", std::nullopt}});
    Window window = wait_for_window(display, "CPU Dashboard - monitor");
    ASSERT_NE(window, 0u);
    // A property set after the map would have arrived by now.
    auto deadline = std::chrono::steady_clock::now() + 1s;
    while (std::chrono::steady_clock::now() < deadline) {
        XRecordProcessReplies(data);
        std::this_thread::sleep_for(10ms);
    }

    // The window is compared too, as a MapWindow for some other window would put the dividing
    // point in the wrong place.
    auto map = std::find_if(requests.begin(), requests.end(), [&](const Request& request) {
        return request.opcode == X_MapWindow && request.window == window;
    });
    ASSERT_NE(map, requests.end()) << "no MapWindow of the dashboard's window was recorded";
    std::vector<std::string> before, after;
    for (auto request = requests.begin(); request != requests.end(); ++request) {
        if (request->opcode != X_ChangeProperty || request->window != window) continue;
        // Atoms belong to the server, not to a connection, so this one can name those the
        // dashboard used.
        char* name = XGetAtomName(display, request->property);
        (request < map ? before : after).push_back(name);
        XFree(name);
    }
    // Sorted because the order of setting does not matter. Repeats are kept, so a property set
    // twice before the map would fail the comparison.
    std::sort(before.begin(), before.end());
    EXPECT_EQ(before, (std::vector<std::string>{
                          "WM_CLASS", "WM_CLIENT_MACHINE", "WM_COMMAND", "WM_HINTS", "WM_ICON_NAME",
                          "WM_LOCALE_NAME", "WM_NAME", "WM_NORMAL_HINTS", "WM_PROTOCOLS",
                          "_NET_WM_ICON", "_NET_WM_ICON_NAME", "_NET_WM_NAME", "_NET_WM_PID"}));
    EXPECT_EQ(after, std::vector<std::string>{});

    // Sent on the control connection, since the data connection is given over to the recording.
    XRecordDisableContext(control, context);
    XRecordFreeContext(control, context);
    XSync(control, False);
    XFree(range);
    press_key(display, window, XK_Escape);
    EXPECT_EQ(dashboard.wait_exit(5s), 0);
    XCloseDisplay(data);
    XCloseDisplay(control);
    XCloseDisplay(display);
}
