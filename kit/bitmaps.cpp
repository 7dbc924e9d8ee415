/*
 * Writes a depth-1 CreatePixmap request straight into Xlib's output buffer, under the display
 * lock.
 */
#include "kit/bitmaps.hpp"

#include <X11/Xlibint.h>

Pixmap create_bitmap(Display* display, Drawable drawable, int width, int height) {
    Display* const dpy = display;  // the name Xlib's request macros use
    LockDisplay(dpy);
    xCreatePixmapReq* request;
    GetReq(CreatePixmap, request);
    // The id is allocated on the client's side, so it can be returned without a reply.
    const Pixmap pixmap = XAllocID(dpy);
    request->pid = static_cast<CARD32>(pixmap);
    request->drawable = static_cast<CARD32>(drawable);
    request->width = static_cast<CARD16>(width);
    request->height = static_cast<CARD16>(height);
    request->depth = 1;
    UnlockDisplay(dpy);
    SyncHandle();
    return pixmap;
}
