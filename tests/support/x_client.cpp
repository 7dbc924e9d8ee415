/*
 * Finds another client's window by its title, reads its pixels back and sends it fake input, all
 * over a test's own X connection. The window search polls the server's tree until a titled window
 * is viewable, and the id it yields is what the input, pixel and screenshot functions take. Input
 * goes through XTest, so the server treats it like a real keyboard or mouse. The input functions
 * sync before returning, which means the server has handled the events, not that the other client
 * has reacted.
 */
#include "tests/support/x_client.hpp"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "kit/colors.hpp"
#include "kit/fonts.hpp"
#include "tests/support/programs.hpp"

namespace {

// WM_NAME as UTF-8, whichever encoding it was stored in; empty when unset.
std::string utf8_name(Display* display, Window window) {
    XTextProperty property{};
    if (!XGetWMName(display, window, &property) || property.value == nullptr) return {};
    char** list = nullptr;
    int count = 0;
    std::string name;
    // A positive result counts the characters that could not be converted and still comes with a
    // list; only negative ones are errors.
    if (Xutf8TextPropertyToTextList(display, &property, &list, &count) >= Success && count > 0)
        name = list[0];
    if (list != nullptr) XFreeStringList(list);
    XFree(property.value);
    return name;
}

// Compares every child of `parent` before descending into one, so a match at this level wins over
// a deeper one. Titles must match exactly; an empty title matches a window that has no name.
Window find_named_child(Display* display, Window parent, const std::string& title) {
    Window root = 0, parent_out = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &parent_out, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i)
        if (utf8_name(display, children[i]) == title) found = children[i];
    // A reparenting window manager keeps the window inside a frame of its own.
    for (unsigned int i = 0; i < count && found == 0; ++i)
        found = find_named_child(display, children[i], title);
    if (children) XFree(children);
    return found;
}

// IsViewable asks more than being mapped: the ancestors must be mapped too, so a window in a
// hidden frame fails.
bool viewable(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

int ignore_error(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

void close_display(Display* display) {
    forget_display_colours(display);
    forget_display_fonts(display);
    XCloseDisplay(display);
}

Window mapped_window(Display* display, unsigned long background, int x, int y, int width,
                     int height) {
    int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), x, y, width, height,
                                        0, BlackPixel(display, screen), background);
    XMapWindow(display, window);
    XSync(display, False);
    return window;
}

Window viewable_window(Display* display, const std::string& title) {
    // A window manager's windows may go away between the listing of a tree
    // and the questions about them: such errors only mean "not this one".
    XSync(display, False);
    // The handler is process-wide, not per connection. The sync before it leaves errors of earlier
    // requests to the previous handler, and the one after the search collects its own errors
    // before that handler returns.
    XErrorHandler previous = XSetErrorHandler(ignore_error);
    Window window = find_named_child(display, DefaultRootWindow(display), title);
    bool found = window != 0 && viewable(display, window);
    XSync(display, False);
    XSetErrorHandler(previous);
    // Only the first match is judged: if it is not viewable the result is 0, even when another
    // window has the same title.
    return found ? window : 0;
}

Window wait_for_window(Display* display, const std::string& title,
                       std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // A time-out of zero gives 0 without a single look.
    while (std::chrono::steady_clock::now() < deadline) {
        if (Window window = viewable_window(display, title)) return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

Rgb pixel_rgb(Display* display, Window window, int x, int y) {
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return Rgb{-1, -1, -1};
    unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    XColor color;
    color.pixel = pixel;
    XQueryColor(display, DefaultColormap(display, DefaultScreen(display)), &color);
    // X colour channels have 16 bits and the high byte is kept: 0x8B8B becomes 139.
    return Rgb{color.red >> 8, color.green >> 8, color.blue >> 8};
}

void press_key(Display* display, Window window, KeySym key, bool shifted) {
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    KeyCode code = XKeysymToKeycode(display, key);
    // XTest sends key codes, not symbols, so a symbol that needs Shift must come with `shifted`.
    // Shift goes down first and up last to enclose the key.
    if (shifted) XTestFakeKeyEvent(display, shift, True, 0);
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    if (shifted) XTestFakeKeyEvent(display, shift, False, 0);
    XSync(display, False);
}

void move_pointer(Display* display, Window window, int x, int y) {
    int root_x = 0, root_y = 0;
    Window child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &root_x, &root_y,
                          &child);
    XTestFakeMotionEvent(display, DefaultScreen(display), root_x, root_y, 0);
    XSync(display, False);
}

void click(Display* display, Window window, int x, int y, unsigned int button) {
    int root_x = 0, root_y = 0;
    Window child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &root_x, &root_y,
                          &child);
    // The button event carries no position and lands where the pointer is, so the motion must come
    // first; a window covering that point gets the click instead.
    XTestFakeMotionEvent(display, DefaultScreen(display), root_x, root_y, 0);
    XTestFakeButtonEvent(display, button, True, 0);
    XTestFakeButtonEvent(display, button, False, 0);
    XSync(display, False);
}

int colours_still_granted(Display* other, int screen, int count) {
    int granted = 0;
    for (int i = 0; i < count; ++i) {
        XColor color{};
        // For i = 1 this asks for (1000, 64535, 777). Red and green stay within 16 bits up to i =
        // 65 and wrap beyond. The colours granted are not freed here, so they stay allocated to
        // `other`.
        color.red = static_cast<unsigned short>(i * 1000);
        color.green = static_cast<unsigned short>(65535 - i * 1000);
        color.blue = static_cast<unsigned short>(i * 777);
        color.flags = DoRed | DoGreen | DoBlue;
        granted += XAllocColor(other, DefaultColormap(other, screen), &color) != 0;
    }
    return granted;
}

bool save_screenshot(const std::string& display_name, Window window, const std::string& name) {
    if (auto reason = why_programs_are_missing({"xwd", "convert"})) {
        std::printf("screenshot %s not saved: it %s\n", name.c_str(), reason->c_str());
        return true;
    }
    std::filesystem::create_directories(TEST_SCREENSHOTS);
    std::string path = std::string(TEST_SCREENSHOTS) + "/" + name;
    std::string command = "xwd -silent -display " + display_name + " -id " +
                          std::to_string(window) + " | convert xwd:- '" + path + "'";
    // The shell gives the status of the pipe's last command, so the result is that of convert.
    return std::system(command.c_str()) == 0;
}
