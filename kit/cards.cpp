/*
 * Draws cards on X drawables by rendering a card once, keeping the image in a process-wide cache
 * and composing it over what is already there. The drawing call turns its arguments and the
 * current look into a key, finds or renders the image, crops it to the drawable, reads back the
 * pixels beneath and puts the blended result. When the server refuses the read-back, an opaque
 * rendering goes out through a clip built from the card's coverage. The cache and the read-back
 * trap are plain static state without a lock, so these calls must not overlap between threads.
 */
#include "kit/cards.hpp"

#include <X11/Xproto.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <initializer_list>
#include <utility>

#include "kit/look.hpp"
#include "kit/rect.hpp"
#include "kit/x_rect.hpp"

namespace {

// The size is compared before an insert, so the cache can reach 1025 images; the next miss then
// empties it.
constexpr size_t max_cached_cards = 1024;

// The output buffer holds native pixels; tell the server which order that is.
constexpr int native_byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;

// A sum rather than shifts and masks, done in signed 64 bits so that negative components stay well
// defined. Red 1, green 2, blue 3 give 65536 + 512 + 3 = 66051.
uint64_t packed(const Rgb& colour) {
    return static_cast<uint64_t>(static_cast<int64_t>(colour.red) * 65536 +
                                 static_cast<int64_t>(colour.green) * 256 + colour.blue);
}

// The one request whose BadMatch means "no image" rather than a fault.
struct ReadBackTrap {
    Display* display = nullptr;
    // The number of the awaited request, which keeps a late error of an earlier buffered request
    // from being taken for the refusal.
    unsigned long serial = 0;
    bool refused = false;
    // The handler in place before the trap; it receives the errors the trap does not claim and is
    // put back afterwards.
    XErrorHandler previous = nullptr;
};

// Global because Xlib passes an error handler no pointer of the caller's own.
ReadBackTrap read_back_trap;

// Claims an error only when display, serial, request and code all match, and forwards the rest to
// the previous handler.
int catch_read_back_refusal(Display* display, XErrorEvent* error) {
    ReadBackTrap& trap = read_back_trap;
    if (display == trap.display && error->serial == trap.serial &&
        error->request_code == X_GetImage && error->error_code == BadMatch) {
        trap.refused = true;
        return 0;
    }
    return trap.previous(display, error);
}

}  // namespace

// The blend reads and writes 0x00RRGGBB pixels, which only these screens
// take as pixels; a 30-bit screen, for one, puts red at bit 20.
bool pixels_are_32_bit_rgb(Display* display) {
    int screen = DefaultScreen(display);
    const Visual* visual = DefaultVisual(display, screen);
    return visual->c_class == TrueColor && DefaultDepth(display, screen) >= 24 &&
           visual->red_mask == 0xFF0000 && visual->green_mask == 0x00FF00 &&
           visual->blue_mask == 0x0000FF;
}

// Wraps the caller's buffer without copying it, so the vector must hold width times height pixels
// in tightly packed rows.
bool put_card_pixels(Display* display, Drawable drawable, GC gc, std::vector<uint32_t>& pixels,
                     int width, int height, int x, int y) {
    int screen = DefaultScreen(display);
    // The final 0 lets Xlib work out the bytes per line; at 32 bits a pixel that is 4 times the
    // width, which matches the vector's rows.
    XImage* image =
        XCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen),
                     ZPixmap, 0, reinterpret_cast<char*>(pixels.data()), width, height, 32, 0);
    if (image == nullptr) return false;
    bool fits = image->bits_per_pixel == 32;
    if (fits) {
        // Xlib starts the image off with the server's byte order. Naming the order of the buffer
        // instead makes XPutImage swap the bytes where the two differ.
        image->byte_order = native_byte_order;
        XPutImage(display, drawable, gc, image, 0, 0, x, y, width, height);
    }
    // The pixels belong to the caller, not to the image.
    image->data = nullptr;
    XDestroyImage(image);
    return fits;
}

// Multiplying after each xor makes the order count, so a 10 by 20 card and a 20 by 10 card mix
// differently. Keys that compare equal must hash alike, so a field may be mixed in here only if
// the comparison looks at it too.
size_t CardKeyHash::operator()(const CardKey& key) const {
    uint64_t hash = 0x14650FB0739D0383ull;
    auto mix = [&hash](uint64_t value) { hash = (hash ^ value) * 0x100000001B3ull; };
    for (int32_t field : {key.width, key.height, key.radius, key.border_width, key.shadow_offset_y,
                          key.shadow_blur}) {
        mix(static_cast<uint64_t>(static_cast<int64_t>(field)));
    }
    // Both zeros compare equal, so they must hash alike.
    mix(key.shadow_alpha == 0.0 ? 0 : std::hash<double>{}(key.shadow_alpha));
    for (const Rgb& colour : {key.top, key.bottom, key.border, key.backdrop}) mix(packed(colour));
    return static_cast<size_t>(hash);
}

// References to cached images survive later inserts, even a rehash, but not the clear in
// draw_card, so none may be held across another draw_card call.
CardCache& card_cache() {
    static CardCache cache = [] {
        CardCache fresh;
        fresh.max_load_factor(1.0f);
        return fresh;
    }();
    return cache;
}

void blend_card_row(const uint32_t* card, const unsigned char* below, uint32_t* out, int count) {
    for (int i = 0; i < count; ++i) {
        uint32_t source = card[i];
        if (source >> 24 == 255) {
            out[i] = source & 0xFFFFFF;
            continue;
        }
        // Blue comes first in memory: the bytes 30 20 10 00 in hex become 0x102030.
        const unsigned char* bytes = below + 4 * i;
        out[i] = blend_card_pixel(source, static_cast<uint32_t>(bytes[2]) << 16 |
                                              static_cast<uint32_t>(bytes[1]) << 8 | bytes[0]);
    }
}

// The caller must keep the whole area inside the card image, as no bounds are checked here;
// draw_card does so by intersecting the rectangles first.
std::vector<uint32_t> blend_card_over(const CardImage& card, int from_x, int from_y,
                                      XImage* below) {
    int width = below->width;
    int height = below->height;
    std::vector<uint32_t> out(static_cast<size_t>(width) * height);
    bool direct = below->bits_per_pixel == 32 && below->byte_order == LSBFirst;
    // Other layouts go through XGetPixel into one little-endian row.
    std::vector<unsigned char> gathered(direct ? 0 : static_cast<size_t>(width) * 4);
    for (int j = 0; j < height; ++j) {
        // In an image 10 wide, an area starting at (3, 2) has its first row at pixel 2 * 10 + 3 =
        // 23.
        const uint32_t* source =
            card.pixels.data() + static_cast<size_t>(from_y + j) * card.width + from_x;
        const unsigned char* row =
            reinterpret_cast<const unsigned char*>(below->data) + j * below->bytes_per_line;
        if (!direct) {
            for (int i = 0; i < width; ++i) {
                // The gathered bytes keep values from an earlier row here, which is harmless only
                // because blend_card_row does not read below opaque pixels.
                if (source[i] >> 24 == 255) continue;
                unsigned long pixel = XGetPixel(below, i, j);
                gathered[4 * i] = pixel & 0xFF;
                gathered[4 * i + 1] = pixel >> 8 & 0xFF;
                gathered[4 * i + 2] = pixel >> 16 & 0xFF;
            }
            row = gathered.data();
        }
        blend_card_row(source, row, out.data() + static_cast<size_t>(j) * width, width);
    }
    return out;
}

// Sweeps the rows downwards, growing a rectangle while the same run repeats. Runs over columns 2
// to 5 in rows 0 and 1, then 1 to 6 in row 2, give two rectangles: 4 by 2 at (2, 0) and 6 by 1 at
// (1, 2).
std::vector<XRectangle> card_coverage(const CardImage& card) {
    std::vector<XRectangle> rectangles;
    // Rectangles that reach the row above, ordered by x, as indices.
    std::vector<size_t> open, still_open;
    for (int j = 0; j < card.height; ++j) {
        const uint32_t* row = card.pixels.data() + static_cast<size_t>(j) * card.width;
        still_open.clear();
        // Both the runs of a row and the open rectangles are in x order, so this index only moves
        // forward and a row takes a single merging pass.
        size_t next_open = 0;
        for (int i = 0; i < card.width;) {
            if (row[i] >> 24 == 0) {
                ++i;
                continue;
            }
            int start = i;
            while (i < card.width && row[i] >> 24 != 0) ++i;
            auto x = static_cast<short>(start);
            auto width = static_cast<unsigned short>(i - start);
            while (next_open < open.size() && rectangles[open[next_open]].x < x) ++next_open;
            if (next_open < open.size() && rectangles[open[next_open]].x == x &&
                rectangles[open[next_open]].width == width) {
                ++rectangles[open[next_open]].height;
                still_open.push_back(open[next_open++]);
            } else {
                still_open.push_back(rectangles.size());
                rectangles.push_back(XRectangle{x, static_cast<short>(j), width, 1});
            }
        }
        // A rectangle not extended in this row drops out, so the same run after a gap starts a new
        // one.
        std::swap(open, still_open);
    }
    return rectangles;
}

// The origin is reset along with the mask because the GC keeps it separately, and it would shift
// the next clip set on it.
void reset_gc_clip(Display* display, GC gc) {
    XGCValues unclipped;
    unclipped.clip_mask = None;
    unclipped.clip_x_origin = 0;
    unclipped.clip_y_origin = 0;
    XChangeGC(display, gc, GCClipMask | GCClipXOrigin | GCClipYOrigin, &unclipped);
}

CardKey card_key(int x1, int y1, int x2, int y2, int radius, Rgb top, Rgb bottom, Rgb border,
                 double shadow_scale, std::optional<Rgb> backdrop) {
    const Look& look = current_look();
    CardKey key;
    key.width = x2 - x1;
    key.height = y2 - y1;
    // Integer division rounds down: a 100 by 31 card asked for radius 20 gets 15.
    key.radius = std::min(radius, std::min(key.width, key.height) / 2);
    key.border_width = look_length(look, look.card_border_width);
    key.shadow_offset_y = look_length(look, look.shadow_offset_y);
    key.shadow_blur = look_length(look, look.shadow_blur);
    key.shadow_alpha = shadow_scale * look.shadow_strength;
    key.top = top;
    key.bottom = bottom;
    key.border = border;
    key.backdrop = backdrop.value_or(look.backdrop_rgb);
    return key;
}

// The caller owns the returned image and must destroy it. The serial is taken just before
// XGetImage, and setting the handler sends no request, so no other request on the display may come
// between them.
XImage* read_back_area(Display* display, Drawable drawable, int x, int y, int width, int height) {
    // XGetImage waits for its reply, so an error for it is handled before
    // the call returns and the handler can be restored at once.
    read_back_trap = ReadBackTrap{display, NextRequest(display), false, nullptr};
    read_back_trap.previous = XSetErrorHandler(catch_read_back_refusal);
    XImage* image = XGetImage(display, drawable, x, y, width, height, AllPlanes, ZPixmap);
    XSetErrorHandler(read_back_trap.previous);
    if (read_back_trap.refused && image != nullptr) {
        XDestroyImage(image);
        image = nullptr;
    }
    return image;
}

bool draw_card(Display* display, Drawable drawable, GC gc, int x1, int y1, int x2, int y2,
               int radius, Rgb top, Rgb bottom, Rgb border, double shadow_scale,
               std::optional<Rgb> backdrop) {
    int width = x2 - x1;
    int height = y2 - y1;
    if (width <= 2 || height <= 2) return false;
    if (!pixels_are_32_bit_rgb(display)) return false;

    const CardKey key =
        card_key(x1, y1, x2, y2, radius, top, bottom, border, shadow_scale, backdrop);
    CardCache& cache = card_cache();
    auto found = cache.find(key);
    if (found == cache.end()) {
        CardPixels rendered = render_card_image(key);
        // Dropping everything at once keeps memory bounded without tracking use.
        if (cache.size() > max_cached_cards) cache.clear();
        found = cache
                    .emplace(key, CardImage{std::move(rendered.pixels), rendered.width,
                                            rendered.height, card_margin(key)})
                    .first;
    }
    // Stays valid to the end of the function, since nothing below changes the cache.
    const CardImage& image = found->second;

    Window root;
    int drawable_x, drawable_y;
    unsigned int drawable_width, drawable_height, border_width, depth;
    if (!XGetGeometry(display, drawable, &root, &drawable_x, &drawable_y, &drawable_width,
                      &drawable_height, &border_width, &depth)) {
        return false;
    }

    // The margin can push the origin off the drawable: with x1 at 5 and a margin of 8 it is -3,
    // the area starts at 0, and blending starts at image column 3.
    int origin_x = x1 - image.margin;
    int origin_y = y1 - image.margin;
    // The part of the image that lies on the drawable.
    const Rect area = intersection(
        Rect{origin_x, origin_y, image.width, image.height},
        Rect{0, 0, static_cast<int>(drawable_width), static_cast<int>(drawable_height)});
    // Nothing is visible, which counts as drawn, so the caller does not paint a substitute.
    if (is_empty(area)) return true;

    XImage* below = read_back_area(display, drawable, area.x, area.y, area.width, area.height);
    if (below == nullptr) {
        // Clipped to the card's coverage: where the card is transparent, its
        // flat backdrop would paint over the neighbours.
        std::vector<uint32_t> opaque = render_card_opaque(key).pixels;
        std::vector<XRectangle> coverage = card_coverage(image);
        // The rectangles are in image coordinates, so the clip origin has to be the image's own
        // corner. The whole image is put here, not just the visible area, and the server cuts off
        // what lies outside the drawable.
        XSetClipRectangles(display, gc, origin_x, origin_y, coverage.data(),
                           static_cast<int>(coverage.size()), Unsorted);
        bool put = put_card_pixels(display, drawable, gc, opaque, image.width, image.height,
                                   origin_x, origin_y);
        // The GC is shared by everything that draws: leave it unclipped.
        reset_gc_clip(display, gc);
        return put;
    }
    std::vector<uint32_t> blended =
        blend_card_over(image, area.x - origin_x, area.y - origin_y, below);
    XDestroyImage(below);
    return put_card_pixels(display, drawable, gc, blended, area.width, area.height, area.x, area.y);
}
