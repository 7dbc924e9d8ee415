// What reaches the server when display items are played: the requests
// Xlib sends are caught on their way out, parsed and set beside the items.
// A whole frame sends each item's shape once, in order; a frame in which no
// item changed sends nothing; one in which only the badge changed sends
// nothing of the other widgets; a busy machine's frames send no request that
// changes nothing, and change the GC where a colour changes, not at every
// item.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "kit/look.hpp"
#include "options/render_mode.hpp"
#include "options/themes.hpp"
#include "tests/support/dashboard_scene.hpp"
#include "tests/support/selected_look.hpp"
#include "tests/support/whole_widget.hpp"
#include "tests/support/window_image.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"
#include "widgets/core_grid_layout.hpp"
#include "widgets/dashboard_layout.hpp"
#include "widgets/display_list.hpp"
#include "widgets/draw_context.hpp"
#include "widgets/widget_frame.hpp"

// Xlib's private header, for the hook that sees the requests leave; last,
// for the min and max macros it defines.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace {

// The bytes Xlib writes to the connection while a recording lives.
std::vector<unsigned char>& sent_bytes() {
    static std::vector<unsigned char> bytes;
    return bytes;
}

bool& recording() {
    static bool on = false;
    return on;
}

// The hook of the newest catch, the one whose requests are kept.
const XExtCodes*& catching() {
    static const XExtCodes* codes = nullptr;
    return codes;
}

void keep_sent(Display*, XExtCodes* codes, const char* data, long length) {
    if (recording() && codes == catching())
        sent_bytes().insert(sent_bytes().end(), data, data + length);
}

struct Request {
    int opcode = 0;
    std::vector<unsigned char> body;  // all of it, header included

    int16_t word(size_t at) const {
        int16_t value;
        std::memcpy(&value, body.data() + at, 2);
        return value;
    }
};

// Catches every request sent from its making (after what was queued before
// has gone) to `requests`.
class SentRequests {
  public:
    explicit SentRequests(Display* display) : display_(display), codes_(XAddExtension(display)) {
        XESetBeforeFlush(display, codes_->extension, keep_sent);
        XSync(display, False);
        sent_bytes().clear();
        catching() = codes_;
        recording() = true;
    }
    ~SentRequests() { recording() = false; }
    SentRequests(const SentRequests&) = delete;
    SentRequests& operator=(const SentRequests&) = delete;

    std::vector<Request> requests() {
        XFlush(display_);
        std::vector<Request> parsed;
        const std::vector<unsigned char>& bytes = sent_bytes();
        for (size_t at = 0; at + 4 <= bytes.size();) {
            uint16_t units;
            std::memcpy(&units, bytes.data() + at + 2, 2);
            size_t length = 4 * static_cast<size_t>(units);
            if (length == 0) {  // a big request: the length follows
                uint32_t big;
                std::memcpy(&big, bytes.data() + at + 4, 4);
                length = 4 * static_cast<size_t>(big);
            }
            if (length == 0 || at + length > bytes.size()) break;
            parsed.push_back(Request{
                bytes[at],
                std::vector<unsigned char>(bytes.begin() + static_cast<long>(at),
                                           bytes.begin() + static_cast<long>(at + length))});
            at += length;
        }
        return parsed;
    }

  private:
    Display* display_;
    XExtCodes* codes_;
};

// One shape sent: its kind and its numbers, or its text.
struct Shape {
    std::string kind;
    std::vector<int> numbers;
    std::string text;

    friend bool operator==(const Shape&, const Shape&) = default;
};

std::ostream& operator<<(std::ostream& out, const Shape& shape) {
    out << shape.kind;
    for (int n : shape.numbers) out << ' ' << n;
    return out << (shape.text.empty() ? "" : " \"" + shape.text + "\"");
}

// The shapes of the drawing requests, in the order sent; a request that
// carries several (Xlib joins fills, outlines, lines and arcs of one GC)
// gives each.
std::vector<Shape> drawn_shapes(const std::vector<Request>& requests) {
    std::vector<Shape> shapes;
    for (const Request& r : requests) {
        auto fixed = [&](const char* kind, size_t size) {
            for (size_t at = 12; at + size <= r.body.size(); at += size) {
                Shape shape{kind, {}, {}};
                for (size_t k = 0; k < size; k += 2) shape.numbers.push_back(r.word(at + k));
                shapes.push_back(shape);
            }
        };
        switch (r.opcode) {
            case X_PolyFillRectangle:
                fixed("fill", 8);
                break;
            case X_PolyRectangle:
                fixed("outline", 8);
                break;
            case X_PolySegment:
                fixed("line", 8);
                break;
            case X_PolyArc:
                fixed("arc", 12);
                break;
            case X_PolyLine: {
                Shape shape{"polyline", {}, {}};
                for (size_t at = 12; at + 4 <= r.body.size(); at += 4) {
                    shape.numbers.push_back(r.word(at));
                    shape.numbers.push_back(r.word(at + 2));
                }
                shapes.push_back(shape);
                break;
            }
            case X_PolyText8: {
                const size_t count = r.body[16];
                shapes.push_back(
                    Shape{"text",
                          {r.word(12), r.word(14)},
                          std::string(r.body.begin() + 18,
                                      r.body.begin() + 18 + static_cast<long>(count))});
                break;
            }
            default:
                break;
        }
    }
    return shapes;
}

// The shapes the items ask for, in order.
std::vector<Shape> item_shapes(const std::vector<DisplayList>& lists) {
    std::vector<Shape> shapes;
    for (const DisplayList& list : lists) {
        for (const DisplayItem& item : list.items) {
            const Rect& r = item.rect;
            switch (item.kind) {
                case ItemKind::fill:
                    shapes.push_back(Shape{"fill", {r.x, r.y, r.width, r.height}, {}});
                    break;
                case ItemKind::outline:
                    shapes.push_back(Shape{"outline", {r.x, r.y, r.width, r.height}, {}});
                    break;
                case ItemKind::line:
                    shapes.push_back(Shape{"line", {r.x, r.y, r.width, r.height}, {}});
                    break;
                case ItemKind::arc:
                    shapes.push_back(
                        Shape{"arc", {r.x, r.y, r.width, r.height, item.start, item.extent}, {}});
                    break;
                case ItemKind::polyline: {
                    Shape shape{"polyline", {}, {}};
                    for (const XPoint& p : item.points) {
                        shape.numbers.push_back(p.x);
                        shape.numbers.push_back(p.y);
                    }
                    shapes.push_back(shape);
                    break;
                }
                case ItemKind::text:
                    shapes.push_back(Shape{"text", {r.x, r.y}, item.text});
                    break;
                case ItemKind::card:
                    shapes.push_back(Shape{"card", {}, {}});
                    break;
            }
        }
    }
    return shapes;
}

size_t count_of(const std::vector<Request>& requests, int opcode) {
    size_t count = 0;
    for (const Request& r : requests) count += r.opcode == opcode;
    return count;
}

// The scene's five widgets, each recorded into a list of its own.
std::vector<DisplayList> recorded(const DashboardScene& scene) {
    const DashboardWidgets& w = scene.widgets;
    std::vector<DisplayList> lists{widget_list(w.load_badge), widget_list(w.usage_bar),
                                   widget_list(w.core_grid), widget_list(w.arc_gauge),
                                   widget_list(w.history_graph)};
    w.load_badge.draw(lists[0]);
    w.usage_bar.draw(lists[1]);
    w.core_grid.draw(lists[2]);
    w.arc_gauge.draw(lists[3]);
    w.history_graph.draw(lists[4]);
    return lists;
}

// A theme (or none), rounded or square, for one test.
struct LookOfTest : SelectedLook {
    LookOfTest(const char* theme, bool rounded)
        : SelectedLook(theme != nullptr ? find_theme(theme) : nullptr, !rounded) {}
};

uint32_t long_word(const Request& r, size_t at) {
    uint32_t value;
    std::memcpy(&value, r.body.data() + at, 4);
    return value;
}

bool is_drawing(int opcode) {
    switch (opcode) {
        case X_PolyPoint:
        case X_PolyLine:
        case X_PolySegment:
        case X_PolyRectangle:
        case X_PolyArc:
        case X_FillPoly:
        case X_PolyFillRectangle:
        case X_PolyFillArc:
        case X_PolyText8:
        case X_ImageText8:
        case X_CopyArea:
        case X_PutImage:
            return true;
        default:
            return false;
    }
}

// The size of one shape in a drawing request that may carry several, or 0.
size_t shape_size(int opcode) {
    switch (opcode) {
        case X_PolySegment:
        case X_PolyRectangle:
        case X_PolyFillRectangle:
            return 8;
        case X_PolyArc:
        case X_PolyFillArc:
            return 12;
        default:
            return 0;
    }
}

// The requests that change nothing, each said in a line: a ChangeGC whose
// every value the GC holds already, a SetClipRectangles giving the clip the
// GC has, a GC value or clip set again before anything drew with the one set
// last, a request sent twice in a row, and a shape repeated at once within
// one request. What a GC held before the requests began is not known, so its
// first value of each kind counts as a change.
std::vector<std::string> idle_requests(const std::vector<Request>& requests) {
    constexpr int clip_mask_bit = 19;
    // Each GC's values by their bit in the mask; a clip of rectangles is
    // kept as its bytes, beside the mask, which it replaces.
    std::map<uint32_t, std::map<int, uint32_t>> values;
    std::map<uint32_t, std::vector<unsigned char>> clip_rects;
    // The values of each GC set since it last drew, the clip's as the mask's.
    std::map<uint32_t, uint32_t> unused;
    auto set_unused = [&](uint32_t gc, uint32_t mask, std::vector<std::string>& idle,
                          const std::string& where) {
        if ((unused[gc] & mask) != 0)
            idle.push_back(where + "replaces a GC value nothing drew with");
        unused[gc] |= mask;
    };
    std::vector<std::string> idle;
    const Request* last = nullptr;
    for (size_t n = 0; n < requests.size(); ++n) {
        const Request& r = requests[n];
        const std::string where =
            "request " + std::to_string(n) + " (" + std::to_string(r.opcode) + "): ";
        if (last != nullptr && last->body == r.body) idle.push_back(where + "the one before again");
        last = &r;
        if (r.opcode == X_CreateGC || r.opcode == X_ChangeGC) {
            const size_t first = r.opcode == X_CreateGC ? 12 : 8;
            const uint32_t gc = long_word(r, 4);
            const uint32_t mask = long_word(r, first);
            std::map<int, uint32_t>& held = values[gc];
            if (r.opcode == X_CreateGC) {
                held.clear();
                clip_rects.erase(gc);
                unused.erase(gc);
            }
            bool changes = r.opcode == X_CreateGC;
            size_t at = first + 4;
            for (int bit = 0; bit < 23; ++bit) {
                if ((mask & (1u << bit)) == 0) continue;
                const uint32_t value = long_word(r, at);
                at += 4;
                const auto known = held.find(bit);
                const bool same = known != held.end() && known->second == value &&
                                  (bit != clip_mask_bit || clip_rects.count(gc) == 0);
                changes = changes || !same;
                held[bit] = value;
                if (bit == clip_mask_bit) clip_rects.erase(gc);
            }
            if (!changes) idle.push_back(where + "a ChangeGC of values held");
            if (r.opcode == X_ChangeGC) set_unused(gc, mask, idle, where);
        } else if (r.opcode == X_SetClipRectangles) {
            const uint32_t gc = long_word(r, 4);
            std::map<int, uint32_t>& held = values[gc];
            // The origin and the rectangles; their order's promise draws nothing.
            const std::vector<unsigned char> clip(r.body.begin() + 8, r.body.end());
            const auto known = clip_rects.find(gc);
            if (known != clip_rects.end() && known->second == clip)
                idle.push_back(where + "a SetClipRectangles of the clip held");
            clip_rects[gc] = clip;
            set_unused(gc, 1u << clip_mask_bit | 1u << 17 | 1u << 18, idle, where);
            held.erase(clip_mask_bit);
            held[17] = static_cast<uint32_t>(static_cast<int32_t>(r.word(8)));
            held[18] = static_cast<uint32_t>(static_cast<int32_t>(r.word(10)));
        }
        if (is_drawing(r.opcode)) unused.erase(long_word(r, r.opcode == X_CopyArea ? 12 : 8));
        if (const size_t size = shape_size(r.opcode); size > 0) {
            for (size_t at = 12 + size; at + size <= r.body.size(); at += size) {
                if (std::memcmp(r.body.data() + at - size, r.body.data() + at, size) == 0)
                    idle.push_back(where + "a shape drawn twice in a row");
            }
        }
    }
    return idle;
}

}  // namespace

// Each item's shape goes to the server once, in the order of the items,
// with nothing drawn beside them; Xlib may join neighbours into one request.
TEST(DisplayItems, AWholeFramePlayedSendsEveryItemsShapeOnceInOrder) {
    Xvfb server;
    for (const char* theme : {static_cast<const char*>(nullptr), "github-dark"}) {
        SCOPED_TRACE(theme != nullptr ? theme : "no theme");
        Display* display = server.open();
        const LookOfTest selected(theme, false);
        DashboardScene scene(display, current_theme, 101, 60);
        const std::vector<DisplayList> lists = recorded(scene);
        size_t items = 0;
        for (const DisplayList& list : lists) items += list.items.size();
        Pixmap target = XCreatePixmap(display, scene.window, 1024, 768,
                                      DefaultDepth(display, DefaultScreen(display)));
        GC gc = XCreateGC(display, target, 0, nullptr);
        SentRequests sent(display);
        DrawContext context = drawing_into(display, target, gc);
        for (const DisplayList& list : lists) play(context, list);
        end_play(context);
        const std::vector<Request> requests = sent.requests();
        ASSERT_GT(items, 50u);
        EXPECT_EQ(drawn_shapes(requests), item_shapes(lists));
        // GC values go only where they change: fewer than one change an item.
        EXPECT_LT(count_of(requests, X_ChangeGC), items);
        close_display(display);
    }
}

// The items of a frame with nothing new are the items played last time:
// nothing is sent, not even a clip. With only the badge's figures new, the
// other widgets' lines and arcs stay where they are.
TEST(DisplayItems, WidgetsWhoseItemsAreUnchangedSendNothing) {
    Xvfb server;
    for (bool rounded : {false, true}) {
        SCOPED_TRACE(rounded ? "github-dark, rounded" : "github-dark, square");
        Display* display = server.open();
        const LookOfTest selected("github-dark", rounded);
        render_mode() = RenderMode::retained;
        DashboardScene scene(display, current_theme, 101, 60);
        Dashboard dashboard = scene.dashboard_on(scene.window);
        redraw(dashboard);
        {
            SentRequests sent(display);
            redraw(dashboard);
            EXPECT_EQ(sent.requests().size(), 0u);
        }
        scene.set_load(3.5);
        SentRequests sent(display);
        redraw(dashboard);
        const std::vector<Request> requests = sent.requests();
        EXPECT_GT(count_of(requests, X_PolyText8), 0u);
        EXPECT_EQ(count_of(requests, X_PolyLine), 0u);
        EXPECT_EQ(count_of(requests, X_PolyArc), 0u);
        for (const Shape& shape : drawn_shapes(requests)) {
            const WidgetRect& badge = load_badge_needs.place;
            if (shape.kind != "text") continue;
            EXPECT_GE(shape.numbers[0], badge.x1) << shape;
            EXPECT_LE(shape.numbers[0], badge.x2) << shape;
            EXPECT_LE(shape.numbers[1], badge.y2) << shape;
        }
        // One core's label in a new colour: the texts and lines of the
        // other cells stay where they are too.
        XCoreGrid& grid = scene.widgets.core_grid;
        grid.core_value[0] = grid.core_value[0] < 50 ? 90 : 10;
        SentRequests one_cell(display);
        redraw(dashboard);
        const std::vector<Request> cell_requests = one_cell.requests();
        EXPECT_GT(count_of(cell_requests, X_PolyText8), 0u);
        EXPECT_LT(count_of(cell_requests, X_PolyText8), 3u);
        EXPECT_LT(count_of(cell_requests, X_PolyLine), 2u);
        close_display(display);
    }
}

// Two dashboards in one process, on two windows, each keep their own frame
// and items: drawn in turn, a frame with nothing new sends nothing for
// either, and a tick draws the same pixels in both.
TEST(DisplayItems, TwoDashboardsKeepTheirOwnFrames) {
    Xvfb server(Xvfb::Screen{2 * 1024 + 16, 768, 24, 1});
    Display* display = server.open();
    const LookOfTest selected("github-dark", true);
    render_mode() = RenderMode::retained;
    DashboardScene scene(display, current_theme, 101, 60);
    const Window other = mapped_window(display, scene.background, 1024 + 16, 0);
    Dashboard first = scene.dashboard_on(scene.window);
    Dashboard second = scene.dashboard_on(other);
    redraw(first);
    redraw(second);
    {
        SentRequests sent(display);
        redraw(first);
        redraw(second);
        EXPECT_EQ(sent.requests().size(), 0u);
    }
    scene.tick();
    redraw(first);
    redraw(second);
    XSync(display, False);
    EXPECT_EQ(pixel_differences(pixel_values(display, scene.window, 1024, 768),
                                pixel_values(display, other, 1024, 768), 1024),
              "");
    close_display(display);
}

// The check below tells each kind of idle request, and no other.
TEST(DisplayItems, IdleRequestsAreTold) {
    Xvfb server;
    Display* display = server.open();
    Pixmap target = XCreatePixmap(display, DefaultRootWindow(display), 64, 64,
                                  DefaultDepth(display, DefaultScreen(display)));
    GC gc = XCreateGC(display, target, 0, nullptr);
    XRectangle clip{4, 4, 20, 20};
    XRectangle other{4, 4, 21, 20};
    SentRequests sent(display);
    XSetClipRectangles(display, gc, 0, 0, &clip, 1, Unsorted);
    XFillRectangle(display, target, gc, 1, 2, 3, 4);
    XSetClipRectangles(display, gc, 0, 0, &other, 1, Unsorted);
    XFillRectangle(display, target, gc, 1, 2, 3, 5);
    XSetClipRectangles(display, gc, 0, 0, &other, 1, YXBanded);  // the clip held
    XFillRectangle(display, target, gc, 1, 2, 3, 5);
    XFillRectangle(display, target, gc, 1, 2, 3, 5);  // the shape before again
    XSetForeground(display, gc, 7);
    XFillRectangle(display, target, gc, 1, 2, 3, 5);
    XDrawString(display, target, gc, 1, 9, "ab", 2);
    XDrawString(display, target, gc, 1, 9, "ab", 2);  // the request before again
    XSetClipMask(display, gc, None);
    XSetClipRectangles(display, gc, 0, 0, &clip, 1, Unsorted);  // nothing drew unclipped
    XFillRectangle(display, target, gc, 1, 2, 3, 4);
    std::vector<Request> requests = sent.requests();
    // Xlib keeps back a value it knows its GC holds, so a ChangeGC of
    // held values is made by hand.
    auto change_gc = [&](uint32_t one_value_mask, uint32_t value) {
        const uint32_t words[] = {X_ChangeGC | 4u << 16, static_cast<uint32_t>(XGContextFromGC(gc)),
                                  one_value_mask, value};
        Request r{X_ChangeGC, std::vector<unsigned char>(sizeof words)};
        std::memcpy(r.body.data(), words, sizeof words);
        return r;
    };
    const Request fill = requests.back();
    requests.push_back(change_gc(GCForeground, 9));
    requests.push_back(fill);
    requests.push_back(change_gc(GCForeground, 9));
    const std::vector<std::string> idle = idle_requests(requests);
    const char* expected[] = {"a SetClipRectangles of the clip held",
                              "a shape drawn twice in a row", "the one before again",
                              "replaces a GC value nothing drew with", "a ChangeGC of values held"};
    ASSERT_EQ(idle.size(), std::size(expected)) << ::testing::PrintToString(idle);
    for (size_t i = 0; i < idle.size(); ++i)
        EXPECT_NE(idle[i].find(expected[i]), std::string::npos) << idle[i];
    close_display(display);
}

// A steady frame of a busy machine, every core's figure new at every tick:
// no request of it is idle, neither a GC value or clip the GC holds already
// nor a drawing the same as the one before it, in any look; and so with its
// wide lines sent as stippled bitmaps, which set the GC's stipple, its
// origin and its fill style besides.
TEST(DisplayItems, ABusyFrameSendsNoRequestThatChangesNothing) {
    Xvfb server;
    struct Case {
        const char* theme;
        bool rounded;
        WideLineForm lines = WideLineForm::by_bytes;
    };
    for (const Case& c : {Case{nullptr, false}, Case{"github-dark", false},
                          Case{"github-dark", true}, Case{nullptr, false, WideLineForm::stippled},
                          Case{"github-dark", true, WideLineForm::stippled}}) {
        const bool stippled = c.lines == WideLineForm::stippled;
        SCOPED_TRACE(std::string(c.theme != nullptr ? c.theme : "no theme") +
                     (c.rounded ? ", rounded" : ", square") + (stippled ? ", stippled" : ""));
        Display* display = server.open();
        const LookOfTest selected(c.theme, c.rounded);
        DashboardScene scene(display, current_theme, 101, 60);
        Dashboard dashboard = scene.dashboard_on(scene.window);
        dashboard.wide_lines = c.lines;
        for (int k = 0; k < 3; ++k) {
            scene.tick();
            redraw(dashboard);
        }
        // Two frames, for what one leaves in the GC and the next sets again.
        SentRequests sent(display);
        for (int k = 0; k < 2; ++k) {
            scene.tick();
            redraw(dashboard);
        }
        const std::vector<Request> requests = sent.requests();
        EXPECT_GT(count_of(requests, X_PolyText8), 16u) << "every core's figure drawn again";
        if (stippled) {
            EXPECT_GT(count_of(requests, X_PutImage), 8u) << "the lines' bitmaps";
        }
        for (const std::string& idle : idle_requests(requests)) ADD_FAILURE() << idle;
        close_display(display);
    }
}

// A busy grid of sixteen cells, each an outline, a label, a centre line and
// a sparkline, the label and the sparkline in the core's level colour: the
// GC changes where one cell's level colour differs from the one before it
// (for its labels and its sparklines), and a few times besides, not four
// times a cell. So it is drawn whole, and so in a steady frame of a redraw
// in which it alone is shown.
TEST(DisplayItems, ABusyGridChangesTheGcWhereItsColoursChange) {
    Xvfb server;
    Display* display = server.open();
    const LookOfTest selected(nullptr, false);
    DashboardScene scene(display, current_theme, 101, 60, default_window_size, 1.0, 16);
    XCoreGrid& grid = scene.widgets.core_grid;
    scene.widgets.load_badge.visible = false;
    scene.widgets.usage_bar.visible = false;
    scene.widgets.arc_gauge.visible = false;
    scene.widgets.history_graph.visible = false;
    Dashboard dashboard = scene.dashboard_on(scene.window);
    // Besides the colour changes, a dozen at most: the panel, the title,
    // the outlines, the labels' font, the centre lines, the sparklines'
    // width, the frame's outline, the clip taken off and set.
    constexpr size_t besides = 12;
    auto colour_changes = [&] {
        size_t changes = 0;
        for (size_t core = 1; core < grid.core_value.size(); ++core)
            changes +=
                !(level_color(grid.core_value[core]) == level_color(grid.core_value[core - 1]));
        return changes;
    };
    Pixmap target = XCreatePixmap(display, scene.window, 1024, 768,
                                  DefaultDepth(display, DefaultScreen(display)));
    for (int k = 0; k < 3; ++k) {
        scene.tick();
        redraw(dashboard);
    }
    for (int k = 0; k < 2; ++k) {
        scene.tick();
        SCOPED_TRACE(testing::Message() << colour_changes() << " colour changes");
        ASSERT_GT(colour_changes(), 3u) << "the scene's levels hardly differ";
        {
            SentRequests whole(display);
            draw_whole(grid, target);
            const std::vector<Request> requests = whole.requests();
            ASSERT_GT(count_of(requests, X_PolyText8), 16u);
            EXPECT_LE(count_of(requests, X_ChangeGC), 2 * colour_changes() + besides);
        }
        SentRequests frame(display);
        redraw(dashboard);
        const std::vector<Request> requests = frame.requests();
        ASSERT_GT(count_of(requests, X_PolyText8), 16u) << "every core's figure drawn again";
        EXPECT_LE(count_of(requests, X_ChangeGC), 2 * colour_changes() + besides);
    }
    close_display(display);
}
