// The X toolkit options and the resources, on the real binary and a private
// Xvfb: what the window manager is told, where the window lands, and the
// theme, scale and rounding the resources choose beneath the command line
// and the environment.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/placement.hpp"
#include "kit/rgb.hpp"
#include "tests/support/helper_program.hpp"
#include "tests/support/process.hpp"
#include "tests/support/programs.hpp"
#include "tests/support/temp_file.hpp"
#include "tests/support/wait.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"

using namespace std::chrono_literals;

namespace {

// Runs the real dashboard again and again on a private X server and compares what it leaves there
// (class and size hints, title properties, window size and pixels) with tables of expected
// results. A run starts with a scrubbed environment, is found by its window's title and is ended
// with Escape. Its title must have left the server before the next run starts, because several
// runs share one title and would otherwise find the wrong window. Resources reach the program
// through -xrm arguments or through xrdb, which has to load them before the program starts.
// Expected messages on standard error are compared whole, so an unexpected warning fails a case
// too.
constexpr char title[] = "CPU Dashboard - monitor";

// The variables a run must not inherit from whoever runs the tests.
EnvChanges clean_environment(const Xvfb& server, const EnvChanges& changes = {}) {
    // The run is pointed at the test's own server, whatever display the tests themselves were
    // started under.
    EnvChanges env{{"DISPLAY", server.display_name()}};
    // An entry without a value differs from an empty one: the theme test expects an empty
    // PANELKIT_THEME to override a theme resource, while a variable cleared here lets the resource
    // through.
    for (const char* variable : {"PANELKIT_THEME", "PANELKIT_RENDER_MODE", "PANELKIT_ROUNDED",
                                 "PANELKIT_NO_CACHE", "PANELKIT_SCALE", "PANELKIT_CONTRAST"}) {
        // A variable the caller sets is not cleared as well, so its name is not listed twice with
        // two different meanings.
        bool given = false;
        for (const auto& change : changes) given |= change.first == variable;
        if (!given) env.emplace_back(variable, std::nullopt);
    }
    env.insert(env.end(), changes.begin(), changes.end());
    return env;
}

// Replaces the server's resource database as a user's xrdb -load does.
void load_resources(const Xvfb& server, const std::string& resources) {
    // The file has to live until xrdb has read it; std::system returns only after the command has
    // ended, and the file object goes away after that.
    TempFile file(resources);
    std::string command =
        "xrdb -display " + server.display_name() + " -load " + std::string(file.path());
    // ASSERT_EQ returns from the function it stands in, without a value, which is why this helper
    // is void.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// The title of a run's window: -name alone titles it.
std::string title_for(const std::vector<std::string>& arguments) {
    // A trailing -name with no value after it falls back to the usual title. Neither -title nor a
    // title resource is looked at here, so tests that use them pass the expected title to
    // DashboardRun themselves.
    auto name = std::find(arguments.begin(), arguments.end(), "-name");
    return name != arguments.end() && name + 1 != arguments.end() ? *(name + 1) : title;
}

// One run of the dashboard on the server, ended when the object goes away;
// the next run finds no window of this one.
class DashboardRun {
  public:
    // For runs whose title follows from their arguments alone; the title is worked out here and
    // the other constructor does the work.
    DashboardRun(const Xvfb& server, Display* display, const std::vector<std::string>& arguments,
                 const EnvChanges& env = {})
        : DashboardRun(server, display, arguments, env, title_for(arguments)) {}
    // Starts the program in the initializer list and then waits for a window with the given title.
    // If none comes, window() stays 0 and the constructor reports nothing, so a test checks it
    // before using the window.
    DashboardRun(const Xvfb& server, Display* display, const std::vector<std::string>& arguments,
                 const EnvChanges& env, const std::string& window_title)
        : display_(display),
          process_(arguments, clean_environment(server, env)),
          title_(window_title) {
        window_ = wait_for_window(display_, title_);
    }
    // Asks the program to quit by key, gives it five seconds to exit, then polls until no viewable
    // window bears the title. Without a window there is nowhere to send the key, and only the
    // waits remain. The connection is used here, so it must still be open when a run is destroyed.
    ~DashboardRun() {
        if (window_ != 0) press_key(display_, window_, XK_Escape);
        process_.wait_exit(5s);
        wait_until(5s, [&] {
            // A round trip to the server, so that requests sent earlier on this connection have
            // been handled before the window is looked for.
            XSync(display_, False);
            return viewable_window(display_, title_) == 0;
        });
    }
    // A copy would end the same run a second time, so there are none.
    DashboardRun(const DashboardRun&) = delete;
    DashboardRun& operator=(const DashboardRun&) = delete;

    Window window() const { return window_; }
    DashboardProcess& process() { return process_; }

    // The pixel once the first frame has been drawn: the badge's middle no
    // longer shows the window's background.
    Rgb drawn_pixel(int x, int y) {
        // The background is read once, near the window's corner, and the badge's middle is then
        // compared with it until the two differ. If that takes longer than five seconds the pixel
        // asked for is returned all the same, so the caller's comparison decides. The fixed
        // coordinates suit the default size at scale 1.
        const Rgb background = pixel_rgb(display_, window_, 4, 4);
        wait_until(5s, [&] { return pixel_rgb(display_, window_, 176, 58) != background; });
        return pixel_rgb(display_, window_, x, y);
    }

  private:
    // Borrowed from the test, which closes it after its last run.
    Display* display_;
    DashboardProcess process_;
    std::string title_;
    // Zero means that no window was found.
    Window window_ = 0;
};

// Gives the instance and the class as "foo/CpuDashboard". Xlib allocates the two strings
// separately, so both are freed.
std::string wm_class(Display* display, Window window) {
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint)) return "(none)";
    std::string text = std::string(hint.res_name) + "/" + hint.res_class;
    XFree(hint.res_name);
    XFree(hint.res_class);
    return text;
}

TEST(ToolkitOptions, GeometryNameAndIconicReachTheWindowAndItsManager) {
    Xvfb server;  // 1280 x 1024
    Display* display = server.open();
    // Scale 1.25 asks for a little more than the screen's width: the scale
    // is lowered to what it holds.
    const WindowStart scaled_default =
        plan_window_start({0, 0, 1280, 1024}, 1.25, assumed_frame(1.25));
    // Rounds with the scale the plan settled on, not with the 1.25 asked for. If the plan came to
    // 1.2, for instance, 400 would become 480.
    auto scaled_length = [&](int length) {
        return static_cast<int>(std::lround(length * scaled_default.scale));
    };
    // One command line with the hints and the place it must produce. The flags are compared
    // exactly, so a hint too many fails just as a missing one does.
    struct Case {
        std::vector<std::string> arguments;
        std::string wm_class;
        long flags;
        WindowPlacement placement;
        int gravity;  // when PWinGravity is among the flags
        int initial_state;
    };
    const long min = PMinSize;
    // The US flags mark what the user gave, the P flags what the program chose: "-20+30" gives a
    // place but no size, hence USPosition with PSize. Negative offsets count from the right or
    // bottom edge and move the gravity to that side. On the 1280 x 1024 screen "-0-0" at 400x300
    // comes to 878, 722, and "-20+30" at the default width to x = 234.
    const std::vector<Case> cases = {
        {{},
         "cpu-dashboard/CpuDashboard",
         PPosition | PSize | min | PWinGravity,
         {100, 100, 1024, 768},
         NorthWestGravity,
         NormalState},
        {{"-geometry", "300x200+10+20", "-name", "foo"},
         "foo/CpuDashboard",
         USPosition | USSize | min | PWinGravity,
         {10, 20, 300, 200},
         NorthWestGravity,
         NormalState},
        {{"-geometry", "400x300-0-0", "-iconic"},
         "cpu-dashboard/CpuDashboard",
         USPosition | USSize | min | PWinGravity,
         {1280 - 400 - 2, 1024 - 300 - 2, 400, 300},
         SouthEastGravity,
         IconicState},
        {{"-geometry", "-20+30"},
         "cpu-dashboard/CpuDashboard",
         USPosition | PSize | min | PWinGravity,
         {1280 - 20 - 1024 - 2, 30, 1024, 768},
         NorthEastGravity,
         NormalState},
        // The size is scaled like the default one; the place is the one the
        // dashboard works out for its own scaled size.
        {{"-xrm", "cpu-dashboard.scale: 1.25", "-geometry", "400x300"},
         "cpu-dashboard/CpuDashboard",
         USSize | PPosition | min | PWinGravity,
         {scaled_default.placement.x, scaled_default.placement.y, scaled_length(400),
          scaled_length(300)},
         NorthWestGravity,
         NormalState},
    };
    for (const Case& c : cases) {
        std::string trace = "arguments:";
        for (const std::string& argument : c.arguments) trace += " [" + argument + "]";
        SCOPED_TRACE(trace);
        // Destroyed at the end of each pass, which takes the window off the server before the next
        // case looks for the same title.
        DashboardRun run(server, display, c.arguments);
        ASSERT_NE(run.window(), 0u) << run.process().err();
        EXPECT_EQ(wm_class(display, run.window()), c.wm_class);

        XSizeHints size{};
        // Xlib reports here which fields the property carried; the call needs the argument, though
        // the test compares only size.flags.
        long supplied = 0;
        ASSERT_TRUE(XGetWMNormalHints(display, run.window(), &size, &supplied));
        EXPECT_EQ(size.flags, c.flags);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((WindowPlacement{size.x, size.y, size.width, size.height}), c.placement);
        // win_gravity has a meaning only when its flag is set.
        if (c.flags & PWinGravity) {
            EXPECT_EQ(size.win_gravity, c.gravity);
        }

        XWMHints* hints = XGetWMHints(display, run.window());
        // Stops the test before the hints are dereferenced, as XGetWMHints returns null when the
        // property is not set.
        ASSERT_NE(hints, nullptr);
        // Without StateHint a window manager would disregard initial_state, so the flag is checked
        // before the value.
        EXPECT_EQ(hints->flags & StateHint, StateHint);
        EXPECT_EQ(hints->initial_state, c.initial_state);
        XFree(hints);

        // Without a window manager the window lies where it asked to.
        XWindowAttributes attributes;
        ASSERT_TRUE(XGetWindowAttributes(display, run.window(), &attributes));
        EXPECT_EQ(
            (WindowPlacement{attributes.x, attributes.y, attributes.width, attributes.height}),
            c.placement);
        EXPECT_EQ(run.process().err(), "");
    }
    XCloseDisplay(display);
}

// A text property as its bytes, with its type's name; "(none)" when unset.
std::string text_property(Display* display, Window window, const char* name) {
    // The type stays 0 when the window has no such property, which is how an unset one is told
    // from an empty one.
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::string text = "(none)";
    // The length counts units of four bytes, so up to 4096 bytes are read, more than the titles
    // tested here need.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False,
                           AnyPropertyType, &type, &format, &count, &remaining, &data) == Success &&
        type != 0 && format == 8) {
        char* type_name = XGetAtomName(display, type);
        // With format 8 the count is in bytes, so the text is taken by length. A result looks like
        // "UTF8_STRING Build box".
        text = std::string(type_name) + " " + std::string(reinterpret_cast<char*>(data), count);
        XFree(type_name);
    }
    // Xlib can hand back data even when the format was not the one wanted, so it is freed outside
    // the branch above.
    if (data != nullptr) XFree(data);
    return text;
}

// A text property's encoding and its text as UTF-8; "(none)" when unset.
std::string decoded_property(Display* display, Window window, const char* name) {
    XTextProperty property{};
    if (!XGetTextProperty(display, window, &property, XInternAtom(display, name, False)) ||
        property.value == nullptr)
        return "(none)";
    char** list = nullptr;
    int count = 0;
    std::string text;
    // A positive result counts characters that could not be converted and still comes with a list;
    // only negative ones are errors, hence the comparison with Success instead of equality. The
    // first string is the one used.
    if (Xutf8TextPropertyToTextList(display, &property, &list, &count) >= Success && count > 0)
        text = list[0];
    if (list != nullptr) XFreeStringList(list);
    // The encoding goes in front of the text so that a test sees how a title was stored as well as
    // what it says: "Über" is expected as STRING, a title with a check mark as COMPOUND_TEXT.
    char* encoding = XGetAtomName(display, property.encoding);
    text = std::string(encoding) + " " + text;
    XFree(encoding);
    XFree(property.value);
    return text;
}

// -title, -name and the title, geometry and iconic resources, each beneath
// the command line: what the window's properties say.
TEST(ToolkitOptions, TitleGeometryAndIconicComeFromTheCommandLineElseTheResources) {
    struct Case {
        std::vector<std::string> arguments;
        // Also the title the run is found by, so a wrong title shows up as a window that never
        // came.
        std::string title;
        WindowPlacement placement;
        bool user_placed;  // USPosition and USSize
        int initial_state;
        std::string err;
        std::string encoding = "STRING";  // of WM_NAME and WM_ICON_NAME
    };
    // Where a run lands when nothing valid sets its geometry, including when the geometry resource
    // cannot be parsed.
    const WindowPlacement usual{100, 100, 1024, 768};
    const std::string want_geometry = "(want [WIDTHxHEIGHT][{+-}X{+-}Y])";
    // The cases set the sources against each other: -title beats the title resource, which beats
    // -name, and -geometry and -iconic beat their resources. A resource for foo does nothing while
    // the instance name is cpu-dashboard. A value that cannot be read leaves the default in place
    // and costs one line on standard error.
    const std::vector<Case> cases = {
        {{"-title", "Build box"}, "Build box", usual, false, NormalState, ""},
        // UTF-8 on the command line: Latin-1 where it holds the title.
        {{"-title", "\u00dcber"}, "\u00dcber", usual, false, NormalState, ""},
        {{"-title", "CPU \u2713 \u65e5\u672c"},
         "CPU \u2713 \u65e5\u672c",
         usual,
         false,
         NormalState,
         "",
         "COMPOUND_TEXT"},
        {{"-name", "foo"}, "foo", usual, false, NormalState, ""},
        {{"-xrm", "*title: From resources"}, "From resources", usual, false, NormalState, ""},
        // The title resource, found under the instance name, beats -name's.
        {{"-name", "foo", "-xrm", "foo.title: Foo's"}, "Foo's", usual, false, NormalState, ""},
        {{"-xrm", "foo.title: Another's"}, title, usual, false, NormalState, ""},
        {{"-title", "Mine", "-xrm", "*title: Theirs", "-name", "foo"},
         "Mine",
         usual,
         false,
         NormalState,
         ""},
        {{"-xrm", "cpu-dashboard.geometry: 300x200+10+20"},
         title,
         {10, 20, 300, 200},
         true,
         NormalState,
         ""},
        {{"-geometry", "400x300+5+6", "-xrm", "CpuDashboard*Geometry: 300x200+10+20"},
         title,
         {5, 6, 400, 300},
         true,
         NormalState,
         ""},
        {{"-xrm", "*geometry: huge"},
         title,
         usual,
         false,
         NormalState,
         "cpu-dashboard: ignoring resource geometry 'huge' " + want_geometry + "\n"},
        {{"-xrm", "*iconic: True"}, title, usual, false, IconicState, ""},
        {{"-xrm", "*iconic: off"}, title, usual, false, NormalState, ""},
        {{"-iconic", "-xrm", "*iconic: false"}, title, usual, false, IconicState, ""},
        {{"-xrm", "*iconic: maybe"},
         title,
         usual,
         false,
         NormalState,
         "cpu-dashboard: ignoring resource iconic 'maybe' (want true|false)\n"},
    };
    Xvfb server;
    Display* display = server.open();
    for (const Case& c : cases) {
        std::string trace = "arguments:";
        for (const std::string& argument : c.arguments) trace += " [" + argument + "]";
        SCOPED_TRACE(trace);
        // Without a window manager an iconic window is mapped all the same.
        DashboardRun run(server, display, c.arguments, {}, c.title);
        ASSERT_NE(run.window(), 0u) << run.process().err();
        // The two older properties may change their encoding with the title, so they are decoded
        // and compared together with it.
        for (const char* name : {"WM_NAME", "WM_ICON_NAME"})
            EXPECT_EQ(decoded_property(display, run.window(), name), c.encoding + " " + c.title)
                << name;
        // The _NET names are expected as UTF8_STRING whatever encoding the older properties use,
        // so their raw bytes are compared.
        for (const char* name : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"})
            EXPECT_EQ(text_property(display, run.window(), name), "UTF8_STRING " + c.title) << name;

        XSizeHints size{};
        long supplied = 0;
        ASSERT_TRUE(XGetWMNormalHints(display, run.window(), &size, &supplied));
        // Position and size must be marked as the user's together or not at all; one flag without
        // the other matches neither expected value.
        EXPECT_EQ(size.flags & (USPosition | USSize), c.user_placed ? USPosition | USSize : 0);
        XWindowAttributes attributes;
        ASSERT_TRUE(XGetWindowAttributes(display, run.window(), &attributes));
        EXPECT_EQ(
            (WindowPlacement{attributes.x, attributes.y, attributes.width, attributes.height}),
            c.placement);

        XWMHints* hints = XGetWMHints(display, run.window());
        ASSERT_NE(hints, nullptr);
        EXPECT_EQ(hints->initial_state, c.initial_state);
        XFree(hints);
        EXPECT_EQ(run.process().err(), c.err);
    }
    XCloseDisplay(display);
}

// The top-level window that holds `window`: the manager's frame around it.
Window frame_of(Display* display, Window window) {
    // Climbs parent by parent until the next one up is the root. With root, frame, dashboard it
    // returns the frame; a window directly under the root is returned itself, which the caller
    // takes to mean it has no frame. A failed query gives 0.
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
        // XQueryTree allocates the list of children even though only the parent is wanted here.
        if (children != nullptr) XFree(children);
        if (parent == root) return window;
        window = parent;
    }
}

// Returns the first value of the WM_STATE property, which a window manager keeps on the windows it
// manages, or -1 when it is absent, a value that is none of the defined states.
long wm_state(Display* display, Window window) {
    Atom state = XInternAtom(display, "WM_STATE", False), type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    long value = -1;
    if (XGetWindowProperty(display, window, state, 0, 2, False, state, &type, &format, &count,
                           &remaining, &data) == Success &&
        count >= 1 && format == 32)
        value = reinterpret_cast<long*>(data)[0];
    if (data != nullptr) XFree(data);
    return value;
}

// A window manager honours the gravity: the frame, not the window, meets the
// screen's corner that the negative offsets count from; and -iconic starts
// the window iconified.
TEST(ToolkitOptions, UnderOpenboxTheFrameMeetsTheCornerAndIconicStartsIconified) {
    if (auto reason = why_programs_are_missing({"openbox"})) GTEST_SKIP() << *reason;
    // The corner check below repeats this width and height, so they have to change together.
    Xvfb server(Xvfb::Screen{1920, 1200, 24});
    Display* display = server.open();
    Helper openbox(server, {"openbox", "--sm-disable"});
    // The dashboard is started only once frames are being made; on a bare server there would be no
    // frame to measure.
    ASSERT_TRUE(window_manager_frames(display, 10s)) << "openbox did not start";
    {
        // The surrounding block ends this run before the next one starts, since both windows have
        // the same title.
        DashboardRun run(server, display, {"-geometry", "400x300-0-0"});
        ASSERT_NE(run.window(), 0u) << run.process().err();
        Window frame = frame_of(display, run.window());
        ASSERT_NE(frame, run.window()) << "openbox did not frame the dashboard";
        // Polled, as the manager places and resizes its frame in its own time.
        auto frame_meets_corner = [&] {
            XWindowAttributes outer, inner;
            if (!XGetWindowAttributes(display, frame, &outer) ||
                !XGetWindowAttributes(display, run.window(), &inner))
                return false;
            // A window's width leaves out its border, so the border is added on both sides. A
            // frame 402 wide with no border, for example, must start at x = 1518 to end at 1920.
            // The dashboard inside must keep the 400 x 300 it asked for, so the frame adds to that
            // size instead of cutting into it.
            return outer.x + outer.width + 2 * outer.border_width == 1920 &&
                   outer.y + outer.height + 2 * outer.border_width == 1200 && inner.width == 400 &&
                   inner.height == 300;
        };
        EXPECT_TRUE(wait_until(5s, frame_meets_corner));
    }
    {
        // Started without DashboardRun, whose constructor would wait for a window to show itself,
        // which this one is not meant to do.
        DashboardProcess dashboard({"-iconic", "--theme=nord"}, clean_environment(server));
        EXPECT_TRUE(wait_until(10s, [&] {
            Window window = 0;
            Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            // Iconified, the window is never viewable: look among every window.
            XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
            // Looks at the children of the root's children, so the dashboard is found only after
            // the manager has put it inside a frame. Until then the poll finds nothing and tries
            // again.
            for (unsigned i = 0; i < count && window == 0; ++i) {
                Window inner_root = 0, inner_parent = 0, *inner = nullptr;
                unsigned inner_count = 0;
                // The list and count start out empty, so a query that fails leaves nothing for the
                // inner loop to walk.
                XQueryTree(display, children[i], &inner_root, &inner_parent, &inner, &inner_count);
                for (unsigned j = 0; j < inner_count && window == 0; ++j) {
                    char* name = nullptr;
                    if (XFetchName(display, inner[j], &name) && name != nullptr) {
                        if (std::string(name) == title) window = inner[j];
                        XFree(name);
                    }
                }
                if (inner != nullptr) XFree(inner);
            }
            if (children != nullptr) XFree(children);
            // Finding the window is not enough: the manager may not have recorded its state yet,
            // so the poll goes on until both hold.
            return window != 0 && wm_state(display, window) == IconicState;
        })) << "the window never became iconic";
        EXPECT_EQ(viewable_window(display, title), 0u);
        // An iconified start must not be mistaken for a program that has already quit.
        EXPECT_TRUE(dashboard.running());
    }
    XCloseDisplay(display);
}

TEST(Resources, ChooseTheThemeBeneathTheCommandLineAndTheEnvironment) {
    if (auto missing = why_programs_are_missing({"xrdb"})) GTEST_SKIP() << *missing;
    // White is what the window shows when no theme is chosen; the others are the backgrounds of
    // the themes they are named after.
    const Rgb white{255, 255, 255}, nord{0x2e, 0x34, 0x40}, dracula{0x28, 0x2a, 0x36};
    const Rgb github_light{0xff, 0xff, 0xff}, solarized_light{0xfd, 0xf6, 0xe3};
    struct Case {
        std::string label;
        std::string xrdb;
        std::vector<std::string> arguments;
        EnvChanges env;
        Rgb background;
        std::string err;
    };
    // Written for the class with a loose binding, so it applies under any instance name; a line
    // for one instance, such as foo.theme, is more specific and wins over it.
    const std::string nord_for_all = "CpuDashboard*theme: nord\n";
    // From weakest to strongest, the sources are xrdb, -xrm (the last one given counts), the
    // environment and --theme. An empty variable or an empty --theme is a choice in itself, that
    // of no theme, and does not fall through to the resource. Names are matched by case, so 'Nord'
    // is refused with a message.
    const std::vector<Case> cases = {
        {"xrdb", nord_for_all, {}, {}, nord, ""},
        {"-xrm alone", "", {"-xrm", "cpu-dashboard*theme: nord"}, {}, nord, ""},
        {"-xrm over xrdb", nord_for_all, {"-xrm", "cpu-dashboard.theme: dracula"}, {}, dracula, ""},
        {"the last -xrm", "", {"-xrm", "*theme: nord", "-xrm", "*theme: dracula"}, {}, dracula, ""},
        {"instance name",
         nord_for_all + "foo.theme: solarized-light\n",
         {"-name", "foo"},
         {},
         solarized_light,
         ""},
        {"another instance's", "foo.theme: dracula\n", {}, {}, white, ""},
        {"environment over resources",
         nord_for_all,
         {},
         {{"PANELKIT_THEME", "dracula"}},
         dracula,
         ""},
        {"empty environment", nord_for_all, {}, {{"PANELKIT_THEME", ""}}, white, ""},
        {"command line over all",
         nord_for_all,
         {"--theme=github-light"},
         {{"PANELKIT_THEME", "dracula"}},
         github_light,
         ""},
        {"no theme from the command line", nord_for_all, {"--theme", ""}, {}, white, ""},
        {"bad resource",
         "CpuDashboard.theme: Nord\n",
         {},
         {},
         white,
         "cpu-dashboard: ignoring resource theme 'Nord' (want a name --theme lists)\n"},
    };
    Xvfb server;
    Display* display = server.open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Loaded for every case, even with empty text, because it replaces the database the case
        // before left on the server. It comes before the run, as the program must find the
        // resources when it starts.
        load_resources(server, c.xrdb);
        DashboardRun run(server, display, c.arguments, c.env);
        ASSERT_NE(run.window(), 0u) << run.process().err();
        // Points in the window's own background, two of them four pixels in from opposite corners
        // of the 1024 x 768 window. The background is there before the first frame, so there is no
        // wait for drawing as in drawn_pixel.
        for (auto [x, y] : {std::pair{4, 4}, std::pair{344, 50}, std::pair{1019, 763}})
            EXPECT_EQ(pixel_rgb(display, run.window(), x, y), c.background) << x << ", " << y;
        EXPECT_EQ(run.process().err(), c.err);
    }
    XCloseDisplay(display);
}

TEST(Resources, ChooseTheScaleBeneathTheEnvironment) {
    // Large enough for the biggest window expected, 2048 x 1536, so that the screen does not force
    // a lower scale.
    Xvfb server(Xvfb::Screen{2200, 1700, 24});
    Display* display = server.open();
    struct Case {
        std::vector<std::string> arguments;
        EnvChanges env;
        int width, height;
        std::string err;
    };
    // The sizes are 1024 x 768 times the scale: 1.25 gives 1280 x 960 and 1.5 gives 1536 x 1152. A
    // density of 192 is twice the usual 96 and gives 2. An empty PANELKIT_SCALE means the default
    // size and, unlike an out-of-range one, brings no message.
    const std::vector<Case> cases = {
        {{"-xrm", "*scale: 1.25"}, {}, 1280, 960, ""},
        {{"-xrm", "Xft.dpi: 192"}, {}, 2048, 1536, ""},
        // The dashboard's own scale wins over the screen's density.
        {{"-xrm", "Xft.dpi: 192", "-xrm", "CpuDashboard.Scale: 1.5"}, {}, 1536, 1152, ""},
        {{"-xrm", "*scale: 2"}, {{"PANELKIT_SCALE", "1"}}, 1024, 768, ""},
        {{"-xrm", "*scale: 1,5"},
         {},
         1024,
         768,
         "cpu-dashboard: ignoring resource scale '1,5' (want a number from 1 to 4)\n"},
        // A bad variable is named and ignored; so the resource does not stand in.
        {{"-xrm", "*scale: 2"},
         {{"PANELKIT_SCALE", "9"}},
         1024,
         768,
         "cpu-dashboard: ignoring PANELKIT_SCALE '9' (want a number from 1 to 4)\n"},
        {{}, {{"PANELKIT_SCALE", ""}}, 1024, 768, ""},
    };
    for (const Case& c : cases) {
        // The last case has no arguments, and back() must not be called on an empty vector.
        SCOPED_TRACE(c.arguments.empty() ? "no arguments" : c.arguments.back());
        DashboardRun run(server, display, c.arguments, c.env);
        ASSERT_NE(run.window(), 0u) << run.process().err();
        XWindowAttributes attributes;
        ASSERT_TRUE(XGetWindowAttributes(display, run.window(), &attributes));
        EXPECT_EQ(attributes.width, c.width);
        EXPECT_EQ(attributes.height, c.height);
        EXPECT_EQ(run.process().err(), c.err);
    }
    XCloseDisplay(display);
}

// A pixel inside the badge's corner: the card's surface on square panels,
// the window's background (and the shadow) outside a rounded corner.
TEST(Resources, ChooseTheRoundingBeneathTheEnvironment) {
    Xvfb server;
    Display* display = server.open();
    // Makes one complete run for each call, so no two are on the server together. The theme is
    // fixed and only the rounding varies between calls.
    auto corner = [&](const std::vector<std::string>& extra, const EnvChanges& env) {
        std::vector<std::string> arguments{"--theme=nord"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        DashboardRun run(server, display, arguments, env);
        // EXPECT and not ASSERT, because the lambda returns a value; without a window it returns a
        // default colour and the failure is already recorded.
        EXPECT_NE(run.window(), 0u);
        // The badge's top right corner: round on a card, square on a panel,
        // and away from the level bar, whose length follows the machine's load.
        return run.window() == 0 ? Rgb{} : run.drawn_pixel(334, 18);
    };
    // The two reference colours are measured from runs that use no resource, so the test holds no
    // colour values of its own.
    const Rgb rounded = corner({}, {});
    const Rgb square = corner({}, {{"PANELKIT_ROUNDED", "off"}});
    // If the two corners looked alike, the comparisons below would pass whatever the resource did.
    ASSERT_NE(rounded, square);
    EXPECT_EQ(corner({"-xrm", "*rounded: false"}, {}), square);
    // The variable and the resource disagree here, so a rounded corner shows that the variable
    // won.
    EXPECT_EQ(corner({"-xrm", "*rounded: false"}, {{"PANELKIT_ROUNDED", "on"}}), rounded);
    EXPECT_EQ(corner({"-xrm", "*rounded: true"}, {}), rounded);
    XCloseDisplay(display);
}

}  // namespace
