// The real dashboard started at many sizes, scales and processor counts,
// its first frame's texts read from the protocol: every text request it
// sends, with the font its GC holds, is caught through the RECORD extension
// and measured with that very font on the server. No text's ink meets
// another's, texts of one widget on one baseline keep a space apart, every
// text lies inside a widget that is laid out, and each such widget shows
// its main figure: the badge its three load figures, the
// bar and the gauge their percentages, the graph the span of its history
// at the tick, whose label's width follows -update. The load figures and the processors
// are fixtures bound over /proc and /sys in a private mount namespace (root
// only). In the readable look every font it opens is, besides, one the
// server lists as a bitmap of its own size, not an instance scaled from one.

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>
#include <X11/keysym.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/support/bound_files.hpp"
#include "tests/support/placed_widgets.hpp"
#include "tests/support/process.hpp"
#include "tests/support/request_recording.hpp"
#include "tests/support/stat_text.hpp"
#include "tests/support/temp_file.hpp"
#include "tests/support/wait.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"

using namespace std::chrono_literals;

namespace {

// A text request as sent: where it is drawn, with which GC, and its string.
struct SentText {
    uint32_t drawable = 0;
    uint32_t gc = 0;
    int x = 0;
    int y = 0;
    std::string text;
};

// A copy and how many texts came before it.
struct SentCopy {
    uint32_t target = 0;
    size_t texts_before = 0;
};

// What the dashboard sends, in order, as far as texts need: the fonts its
// GCs hold when each text is drawn, and its copies.
struct Sent {
    std::map<uint32_t, std::string> font_names;  // by the font's id
    std::map<uint32_t, uint32_t> gc_font;
    std::vector<std::pair<SentText, uint32_t>> texts;  // with the GC's font then
    std::vector<SentCopy> copies;
};

uint32_t word(const unsigned char* data, size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, data + at, sizeof value);
    return value;
}

int16_t half(const unsigned char* data, size_t at) {
    int16_t value = 0;
    std::memcpy(&value, data + at, sizeof value);
    return value;
}

// The font among a GC's values, which follow the mask in the order of its bits.
std::optional<uint32_t> font_value(const unsigned char* data, size_t bytes, size_t values_at,
                                   uint32_t mask) {
    if ((mask & GCFont) == 0) return std::nullopt;
    const size_t at = values_at + 4 * static_cast<size_t>(
                                          std::popcount(mask & static_cast<uint32_t>(GCFont - 1)));
    if (at + 4 > bytes) return std::nullopt;
    return word(data, at);
}

void note_request(XPointer closure, XRecordInterceptData* data) {
    Sent& sent = *reinterpret_cast<Sent*>(closure);
    if (data->category != XRecordFromClient || data->data_len == 0) {
        XRecordFreeData(data);
        return;
    }
    const unsigned char* bytes = data->data;
    const size_t length = 4 * static_cast<size_t>(data->data_len);
    switch (bytes[0]) {
        case X_OpenFont: {
            const size_t name_length = std::min<size_t>(static_cast<uint16_t>(half(bytes, 8)),
                                                        length > 12 ? length - 12 : 0);
            sent.font_names[word(bytes, 4)] =
                std::string(reinterpret_cast<const char*>(bytes) + 12, name_length);
            break;
        }
        case X_CreateGC:
            if (auto font = font_value(bytes, length, 16, word(bytes, 12)))
                sent.gc_font[word(bytes, 4)] = *font;
            break;
        case X_ChangeGC:
            if (auto font = font_value(bytes, length, 12, word(bytes, 8)))
                sent.gc_font[word(bytes, 4)] = *font;
            break;
        case X_PolyText8: {
            // The first item, a length and a delta then the string: each
            // text the dashboard draws is a request of its own.
            const uint32_t gc = word(bytes, 8);
            if (length < 18 || bytes[16] == 0 || bytes[16] == 255) break;
            const size_t count = std::min<size_t>(bytes[16], length - 18);
            SentText text{word(bytes, 4), gc, half(bytes, 12) + static_cast<int8_t>(bytes[17]),
                          half(bytes, 14),
                          std::string(reinterpret_cast<const char*>(bytes) + 18, count)};
            sent.texts.emplace_back(text, sent.gc_font[gc]);
            break;
        }
        case X_ImageText8: {
            const uint32_t gc = word(bytes, 8);
            SentText text{word(bytes, 4), gc, half(bytes, 12), half(bytes, 14),
                          std::string(reinterpret_cast<const char*>(bytes) + 16,
                                      std::min<size_t>(bytes[1], length - 16))};
            sent.texts.emplace_back(text, sent.gc_font[gc]);
            break;
        }
        case X_CopyArea:
            sent.copies.push_back(SentCopy{word(bytes, 8), sent.texts.size()});
            break;
        default:
            break;
    }
    XRecordFreeData(data);
}

// Records every request of the clients that connect from its making on.
class RequestRecorder {
  public:
    explicit RequestRecorder(const Xvfb& server)
        : recording_(server, X_OpenFont, X_ImageText8, note_request, &sent_) {}

    // Everything recorded, once the recording has ended.
    const Sent& finished() {
        recording_.finish();
        return sent_;
    }

  private:
    Sent sent_;  // before the recording, which writes into it
    RequestRecording recording_;
};

// A text's ink on the frame, measured on the server with its font, opened
// again by its name (the dashboard's own went with its connection).
struct PlacedInk {
    std::string text;
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    int baseline = 0;
    int space = 0;  // the width of a space in its font
};

bool meet(const PlacedInk& a, const PlacedInk& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string name_of(const PlacedInk& ink) {
    return "\"" + ink.text + "\" at " + std::to_string(ink.left) + "," + std::to_string(ink.top) +
           "-" + std::to_string(ink.right) + "," + std::to_string(ink.bottom);
}

// The first frame's texts, each once (a frame sent round again draws the
// same texts again), with ink.
std::vector<PlacedInk> first_frame_ink(Display* display, const Sent& sent, size_t count) {
    std::set<std::tuple<uint32_t, int, int, std::string>> seen;
    std::map<uint32_t, XFontStruct*> fonts;
    std::vector<PlacedInk> inks;
    for (size_t i = 0; i < count; ++i) {
        const auto& [text, font] = sent.texts[i];
        if (!seen.insert({font, text.x, text.y, text.text}).second) continue;
        XFontStruct*& info = fonts[font];
        const auto name = sent.font_names.find(font);
        if (info == nullptr && name != sent.font_names.end())
            info = XLoadQueryFont(display, name->second.c_str());
        if (info == nullptr) {
            ADD_FAILURE() << "\"" << text.text << "\" in a font not known by its name";
            continue;
        }
        int direction = 0, ascent = 0, descent = 0;
        XCharStruct overall{};
        XTextExtents(info, text.text.data(), static_cast<int>(text.text.size()), &direction,
                     &ascent, &descent, &overall);
        if (overall.rbearing <= overall.lbearing) continue;  // no ink: spaces
        inks.push_back(PlacedInk{text.text, text.x + overall.lbearing, text.y - overall.ascent,
                                 text.x + overall.rbearing, text.y + overall.descent, text.y,
                                 XTextWidth(info, " ", 1)});
    }
    for (auto& [id, info] : fonts)
        if (info != nullptr) XFreeFont(display, info);
    return inks;
}

struct Case {
    int width, height;
    double scale;
    int processors;
    const char* update = nullptr;  // -update's SECONDS, when given
    const char* span = "-60s";     // the graph's span label at that tick
    bool readable = false;
};

std::string case_name(const Case& c) {
    return "-geometry " + std::to_string(c.width) + "x" + std::to_string(c.height) + " at scale " +
           std::to_string(c.scale).substr(0, 3) + ", " + std::to_string(c.processors) +
           " processors" + (c.update ? std::string(", -update ") + c.update : "") +
           (c.readable ? ", readable" : "");
}

bool inside(const PlacedInk& ink, const WidgetRect& rect) {
    return ink.left >= rect.x1 && ink.right <= rect.x2 + 1 && ink.top >= rect.y1 &&
           ink.bottom <= rect.y2 + 1;
}

// The blank columns between two texts side by side, negative where they overlap.
int gap_between(const PlacedInk& a, const PlacedInk& b) {
    return std::max(b.left - a.right, a.left - b.right);
}

// Texts of one widget on one baseline read as separate words only with at
// least a space of the narrower of their fonts between their inks.
void expect_words_apart(const std::vector<PlacedInk>& inks, const WidgetRect& rect) {
    for (size_t i = 0; i < inks.size(); ++i) {
        if (!inside(inks[i], rect)) continue;
        for (size_t j = i + 1; j < inks.size(); ++j) {
            if (inks[j].baseline != inks[i].baseline || !inside(inks[j], rect)) continue;
            const int least = std::min(inks[i].space, inks[j].space);
            EXPECT_GE(gap_between(inks[i], inks[j]), least)
                << name_of(inks[i]) << " runs into " << name_of(inks[j]);
        }
    }
}

// Checks the first frame's texts, and returns the names of the fonts the
// dashboard opened.
std::vector<std::string> check_first_frame(const Xvfb& server, const Case& c) {
    SCOPED_TRACE(case_name(c));
    TempFile stat(stat_text(c.processors, 300));
    TempFile online(c.processors == 1 ? "0\n" : "0-" + std::to_string(c.processors - 1) + "\n");
    TempFile loadavg("1.52 0.88 0.59 2/234 5678\n");
    const BoundFiles bound{{stat.path(), "/proc/stat"},
                           {online.path(), "/sys/devices/system/cpu/online"},
                           {loadavg.path(), "/proc/loadavg"}};
    RequestRecorder recorder(server);
    Display* display = server.open();
    const std::string geometry = std::to_string(c.width) + "x" + std::to_string(c.height) + "+0+0";
    std::vector<std::string> arguments{"-geometry", geometry};
    if (c.update) arguments.insert(arguments.end(), {"-update", c.update});
    if (c.readable) arguments.insert(arguments.end(), {"--contrast", "high"});
    DashboardProcess dashboard(arguments,
                               {{"DISPLAY", server.display_name()},
                                {"PANELKIT_THEME", std::nullopt},
                                {"PANELKIT_ROUNDED", std::nullopt},
                                {"PANELKIT_RENDER_MODE", std::nullopt},
                                {"PANELKIT_SCALE", std::to_string(c.scale)}},
                               ChildSetup{bound, ""});
    const Window window = wait_for_window(display, "CPU Dashboard - monitor");
    if (window == 0) {
        ADD_FAILURE() << "no window: " << dashboard.err();
        return {};
    }
    // The window's size as made, which a scale may have grown.
    Window root = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth);
    // The first frame is drawn before the event loop reads the key.
    press_key(display, window, XK_Escape);
    EXPECT_EQ(dashboard.wait_exit(5s), 0);
    const Sent& sent = recorder.finished();
    const auto shown = std::find_if(sent.copies.begin(), sent.copies.end(),
                                    [&](const SentCopy& copy) { return copy.target == window; });
    std::vector<std::string> opened;
    for (const auto& [id, name] : sent.font_names) opened.push_back(name);
    if (shown == sent.copies.end()) {
        ADD_FAILURE() << "no frame was shown: " << dashboard.err();
        return opened;
    }
    const std::vector<PlacedInk> inks = first_frame_ink(display, sent, shown->texts_before);
    EXPECT_FALSE(inks.empty());
    const FivePlaces places =
        five_widget_layout({static_cast<int>(width), static_cast<int>(height)}, c.scale);
    const WidgetRect all[] = {places.load_badge, places.usage_bar, places.core_grid,
                              places.arc_gauge, places.history_graph};

    for (size_t i = 0; i < inks.size(); ++i) {
        for (size_t j = i + 1; j < inks.size(); ++j)
            EXPECT_FALSE(meet(inks[i], inks[j]))
                << name_of(inks[i]) << " meets " << name_of(inks[j]);
        EXPECT_TRUE(std::any_of(
            std::begin(all), std::end(all),
            [&](const WidgetRect& rect) { return laid_out(rect) && inside(inks[i], rect); }))
            << name_of(inks[i]) << " lies outside every widget";
    }
    for (const WidgetRect& rect : all)
        if (laid_out(rect)) expect_words_apart(inks, rect);

    auto shows = [&](const WidgetRect& rect, const std::function<bool(const std::string&)>& is) {
        return std::any_of(inks.begin(), inks.end(),
                           [&](const PlacedInk& ink) { return inside(ink, rect) && is(ink.text); });
    };
    if (laid_out(places.load_badge)) {
        for (const std::string figure : {"1.52", "0.88", "0.59"})
            EXPECT_TRUE(
                shows(places.load_badge, [&](const std::string& text) { return text == figure; }))
                << "the badge lacks " << figure;
    }
    // Digits, then "%".
    auto percent = [](const std::string& text) {
        return text.size() >= 2 && text.back() == '%' &&
               std::all_of(text.begin(), text.end() - 1,
                           [](char c) { return c >= '0' && c <= '9'; });
    };
    if (laid_out(places.usage_bar)) {
        EXPECT_TRUE(shows(places.usage_bar, percent)) << "the bar lacks its percentage";
    }
    if (laid_out(places.arc_gauge)) {
        EXPECT_TRUE(shows(places.arc_gauge, percent)) << "the gauge lacks its percentage";
    }
    if (laid_out(places.history_graph)) {
        EXPECT_TRUE(
            shows(places.history_graph, [&](const std::string& text) { return text == c.span; }))
            << "the graph lacks its span " << c.span;
    }
    XCloseDisplay(display);
    return opened;
}

std::string lower_case(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The server's own name of the font a name opens, as its FONT property
// gives it, in lower case; empty when it opens none.
std::string opened_font_name(Display* display, const std::string& name) {
    XFontStruct* font = XLoadQueryFont(display, name.c_str());
    if (font == nullptr) return {};
    unsigned long atom = 0;
    std::string opened;
    if (XGetFontProperty(font, XA_FONT, &atom)) {
        char* atom_name = XGetAtomName(display, atom);
        opened = lower_case(atom_name);
        XFree(atom_name);
    }
    XFreeFont(display, font);
    return opened;
}

// Every font the server lists, in lower case: its bitmaps by their own
// names, its scalable fonts with 0 for their sizes, and none of the
// instances it would scale.
std::set<std::string> listed_fonts(Display* display) {
    int count = 0;
    char** names = XListFonts(display, "*", 100000, &count);
    std::set<std::string> listed;
    for (int i = 0; i < count; ++i) listed.insert(lower_case(names[i]));
    if (names != nullptr) XFreeFontNames(names);
    return listed;
}

// The XLFD field of a name after that many dashes.
std::string xlfd_field(const std::string& name, int dashes) {
    size_t start = 0;
    for (int i = 0; i < dashes && start != std::string::npos; ++i) {
        start = name.find('-', start);
        if (start != std::string::npos) ++start;
    }
    if (start == std::string::npos) return {};
    return name.substr(start, name.find('-', start) - start);
}

}  // namespace

TEST(TextsInPlace, EveryStartSizeScaleAndCountKeepsItsTextsApartWithTheirFigures) {
    TempFile probe("");
    if (auto reason = why_files_cannot_be_bound({{probe.path(), "/proc/loadavg"}}))
        GTEST_SKIP() << *reason;
    // Room for 3840 x 2160 at (0, 0).
    Xvfb server(Xvfb::Screen{3900, 2200, 24});
    const Case cases[] = {
        {120, 90, 1.0, 15},     {140, 120, 1.0, 15},    {200, 150, 1.0, 15},
        {250, 200, 1.0, 15},    {300, 100, 1.0, 15},    {300, 150, 1.0, 15},
        {300, 175, 1.0, 15},    {300, 200, 1.0, 15},    {300, 275, 1.0, 15},
        {320, 240, 1.0, 15},    {400, 120, 1.0, 15},    {400, 150, 1.0, 15},
        {400, 300, 1.0, 15},    {673, 329, 1.0, 15},    {800, 150, 1.0, 15},
        {1000, 150, 1.0, 15},   {150, 600, 1.0, 15},    {120, 1000, 1.0, 15},
        {1024, 768, 1.0, 15},   {1920, 1080, 1.0, 15},  {3840, 2160, 1.0, 15},
        {400, 300, 1.5, 15},    {768, 576, 1.5, 15},    {2048, 1536, 2.0, 15},
        {600, 450, 2.0, 15},    {267, 200, 1.5, 15},    {1024, 768, 1.0, 1},
        {1024, 768, 1.0, 128},  {1024, 768, 1.0, 256},  {1024, 768, 1.0, 1024},
        {400, 300, 1.0, 128},   {1920, 1080, 1.0, 480}, {3840, 2160, 1.0, 1024},
        {1024, 768, 2.0, 1024},
    };
    for (const Case& c : cases) check_first_frame(server, c);
    // Narrow tall windows, short wide strips and small ones at scales 1,
    // 1.5 and 2, where the legend's spread ran past the graph, the badge's
    // labels ran together or the gauge's caption met its "100".
    const Case crowded[] = {
        {170, 1000, 1.0, 15}, {190, 600, 1.0, 15}, {230, 1200, 1.5, 15}, {160, 800, 1.5, 15},
        {250, 1200, 2.0, 15}, {400, 240, 1.0, 15}, {440, 280, 1.0, 15},  {420, 300, 1.0, 15},
        {480, 260, 1.5, 15},  {300, 200, 1.5, 15}, {400, 280, 1.5, 15},  {500, 300, 2.0, 15},
        {600, 112, 1.5, 15},  {800, 156, 1.5, 15}, {1000, 112, 1.5, 15}, {1400, 156, 1.5, 15},
    };
    for (const Case& c : crowded) check_first_frame(server, c);
    // The widest span labels of long ticks, on graphs near their least
    // width at scales 1 and 2, and in the default window.
    const Case long_ticks[] = {
        {200, 1000, 1.0, 15, "58", "-116m"},   {800, 150, 1.0, 15, "58", "-116m"},
        {400, 2000, 2.0, 15, "58", "-116m"},   {400, 300, 1.0, 15, "3240", "-4.5d"},
        {1024, 768, 1.0, 15, "1.25", "-2.5m"}, {2048, 1536, 2.0, 15, "0.9", "-108s"},
    };
    for (const Case& c : long_ticks) check_first_frame(server, c);
}

TEST(TextsInPlace, TheReadableLookDrawsOnlyWithBitmapsOfTheirOwnSize) {
    TempFile probe("");
    if (auto reason = why_files_cannot_be_bound({{probe.path(), "/proc/loadavg"}}))
        GTEST_SKIP() << *reason;
    Xvfb server(Xvfb::Screen{3900, 2200, 24});
    Display* display = server.open();
    const std::set<std::string> listed = listed_fonts(display);
    const Case sizes[] = {
        {120, 90, 1.0, 15},    {400, 300, 1.0, 15},   {1024, 768, 1.0, 15},
        {3840, 2160, 1.0, 15}, {120, 90, 2.0, 15},    {400, 300, 2.0, 15},
        {1024, 768, 2.0, 15},  {3840, 2160, 2.0, 15}, {673, 329, 1.0, 15},
    };
    for (Case c : sizes) {
        c.readable = true;
        const std::vector<std::string> opened = check_first_frame(server, c);
        SCOPED_TRACE(case_name(c));
        EXPECT_FALSE(opened.empty());
        for (const std::string& name : opened) {
            const std::string font = opened_font_name(display, name);
            EXPECT_TRUE(listed.contains(font) && xlfd_field(font, 7) != "0")
                << name << " opens " << (font.empty() ? "no font" : font)
                << ", which the server lists as no bitmap";
        }
    }
    XCloseDisplay(display);
}
