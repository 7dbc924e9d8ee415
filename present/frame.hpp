#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "kit/card_layer.hpp"
#include "kit/rect.hpp"
#include "widgets/line_stipple.hpp"

// Where the dashboard's frames are composed before they are shown: a pixmap
// of the window's size, which one copy puts on the window whole, so that
// nobody sees a frame half drawn; beside it, in a look with cards, the
// layer the kit composes the cards of a frame in (kit/card_layer.hpp), and
// a GC for copies that ask for no exposure events, and the bitmap its wide
// lines are stippled through. In the dirty and retained modes the frame
// pixmap is also the back buffer.
struct Frame {
    Display* display = nullptr;
    Window window = 0;
    Pixmap pixmap = 0;
    Pixmap card_layer = 0;
    CardLayer layer_cards;  // what the card layer holds
    GC gc = nullptr;
    LineStipple line_stipple;
    int width = 0;
    int height = 0;
    int depth = 0;
    bool show_whole = false;  // the next frame goes onto the window whole
};

// Gives the frame the window's size and depth, making its pixmap anew when
// they differ or the window is another one; true when it did, and the frame
// must be drawn fresh.
bool fit_frame(Frame& frame, Display* display, Window window, int width, int height, int depth);

// The card layer's pixmap, made when a look first draws cards (the plain
// look never does); the frame it is made for must be drawn fresh.
void make_card_layer(Frame& frame);

// Copies the rectangles of the frame that changed (apart from each other)
// onto the window: one copy of their bounds through the frame's GC clipped
// to them, which is left unclipped.
void show_frame(const Frame& frame, const std::vector<Rect>& changed);

// Frees the frame's pixmaps, its GC, its line bitmap and what its card
// layer keeps on the server, for a frame that goes before its connection;
// closing the connection frees them all the same.
void release_frame(Frame& frame);
