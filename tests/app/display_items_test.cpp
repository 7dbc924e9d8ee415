// What reaches the server when display items are played: the requests
// Xlib sends are caught on their way out, parsed and set beside the items.
// A whole frame sends each item's shape once, in order; a frame in which no
// item changed sends nothing; one in which only the badge changed sends
// nothing of the other widgets.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "kit/look.hpp"
#include "options/render_mode.hpp"
#include "options/themes.hpp"
#include "tests/support/dashboard_scene.hpp"
#include "tests/support/fresh_process.hpp"
#include "tests/support/xvfb.hpp"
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

void keep_sent(Display*, XExtCodes*, const char* data, long length) {
    if (recording()) sent_bytes().insert(sent_bytes().end(), data, data + length);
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
    explicit SentRequests(Display* display) : display_(display) {
        static XExtCodes* codes = nullptr;
        if (codes == nullptr) {
            codes = XAddExtension(display);
            XESetBeforeFlush(display, codes->extension, keep_sent);
        }
        XSync(display, False);
        sent_bytes().clear();
        recording() = true;
    }
    ~SentRequests() { recording() = false; }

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

void select_look(const char* theme, bool rounded) {
    if (!rounded) setenv("PANELKIT_ROUNDED", "off", 1);
    current_theme = theme != nullptr ? find_theme(theme) : nullptr;
    apply_theme_look(current_theme);
}

}  // namespace

// Each item's shape goes to the server once, in the order of the items,
// with nothing drawn beside them; Xlib may join neighbours into one request.
TEST(DisplayItems, AWholeFramePlayedSendsEveryItemsShapeOnceInOrder) {
    Xvfb server;
    for (const char* theme : {static_cast<const char*>(nullptr), "github-dark"}) {
        SCOPED_TRACE(theme != nullptr ? theme : "no theme");
        in_fresh_process([&] {
            Display* display = server.open();
            select_look(theme, false);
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
            XCloseDisplay(display);
        });
    }
}

// The items of a frame with nothing new are the items played last time:
// nothing is sent, not even a clip. With only the badge's figures new, the
// other widgets' lines and arcs stay where they are.
TEST(DisplayItems, WidgetsWhoseItemsAreUnchangedSendNothing) {
    Xvfb server;
    for (bool rounded : {false, true}) {
        SCOPED_TRACE(rounded ? "github-dark, rounded" : "github-dark, square");
        in_fresh_process([&] {
            Display* display = server.open();
            render_mode() = RenderMode::retained;
            select_look("github-dark", rounded);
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
                const WidgetRect& badge = dashboard_layout.load_badge;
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
            XCloseDisplay(display);
        });
    }
}
