#pragma once

#include <X11/Xlib.h>

// A new pixmap of depth 1 on the screen of `drawable`, asked for with the
// plain request. XCreatePixmap tells libXcursor of every new bitmap, in
// case it becomes a cursor's, and libXcursor asks the server about RENDER
// the first time: two round trips, which over a remote link hold up the
// first frame that needs a bitmap.
Pixmap create_bitmap(Display* display, Drawable drawable, int width, int height);
