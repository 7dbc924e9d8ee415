#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <string>

#include "kit/rgb.hpp"

// What a test needs to look at and drive another client's window from outside.

// Closes a connection, the kit's caches forgetting its colours and fonts
// first: a connection opened after it may have its address, and the next
// test starts with caches that hold nothing of it.
void close_display(Display* display);

// A mapped window of the given size at (x, y) with the given background,
// ready to draw on once the server has it (the call waits for that).
Window mapped_window(Display* display, unsigned long background, int x = 0, int y = 0,
                     int width = 1024, int height = 768);

// The viewable window titled `title`, a top-level one or one a window
// manager keeps in its frame, or 0 when there is none.
Window viewable_window(Display* display, const std::string& title);

// The window titled `title` (as viewable_window finds it), or 0 when none
// appears (and is viewable) within the time-out.
Window wait_for_window(Display* display, const std::string& title,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10));

// The colour of one pixel of a window, read back from the server.
Rgb pixel_rgb(Display* display, Window window, int x, int y);

// A key press and release sent through XTest to whichever window has the
// focus; the window is given the focus first.
void press_key(Display* display, Window window, KeySym key, bool shifted = false);

// The pointer moved through XTest to window coordinates.
void move_pointer(Display* display, Window window, int x, int y);

// A pointer click through XTest at window coordinates.
void click(Display* display, Window window, int x, int y, unsigned int button = 1);

// How many of `count` distinct colours the client `other` can still
// allocate in the default colormap of `screen`: a colour cache of another
// client that took every free cell leaves it none.
int colours_still_granted(Display* other, int screen, int count);

// Saves the window's contents as a PNG (through xwd and ImageMagick) named
// `name` in the build tree's screenshots folder, for a person to look at;
// false when that fails. Without the two programs it says so and saves
// nothing, which fails no test: the picture is no check of its own.
bool save_screenshot(const std::string& display_name, Window window, const std::string& name);
