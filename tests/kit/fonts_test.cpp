// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include "kit/fonts.hpp"

#include <X11/Xatom.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/font_path.hpp"
#include "tests/support/no_cache_variable.hpp"
#include "tests/support/selected_look.hpp"
#include "tests/support/x_client.hpp"
#include "tests/support/xvfb.hpp"

namespace {

// Checks font loading against private Xvfb servers in two ways: by the font that comes back and by
// the requests it costs. NextRequest is the serial number Xlib will give its next request on a
// connection, so the difference across a call counts what the call sent there; zero means that the
// answer came from memory. Tests that expect zero first load or prefetch the font, then ask again
// inside the counted body. The face of a font is read outside that body, since finding it may
// itself send a request.
unsigned long requests_during(Display* display, const std::function<void()>& body) {
    unsigned long before = NextRequest(display);
    body();
    return NextRequest(display) - before;
}

// "bold 15" for a font whose name, as the server reports it, is
// -Misc-Fixed-Bold-R-Normal--15-...; "none" for no font.
std::string face(Display* display, XFontStruct* font) {
    // The results other than a face are words and not failures, so a comparison with an expected
    // face fails with a telling text, and a test can expect "none" for a null font.
    if (font == nullptr) return "none";
    unsigned long name_atom = 0;
    // The FONT property holds an atom, not text, so the name takes a second lookup. It is the name
    // of the font the server opened, which can differ from the name or alias that was asked for.
    if (!XGetFontProperty(font, XA_FONT, &name_atom)) return "unnamed";
    char* name = XGetAtomName(display, name_atom);
    std::vector<std::string> fields;
    std::istringstream parts(name);
    // The leading hyphen gives an empty field 0 and the double hyphen an empty field 6:
    // "-Misc-Fixed-Bold-R-Normal--15-" splits into "", Misc, Fixed, Bold, R, Normal, "", 15. The
    // weight is therefore field 3 and the pixel size field 7, which needs at least eight fields.
    for (std::string field; std::getline(parts, field, '-');) fields.push_back(field);
    XFree(name);
    if (fields.size() < 8) return "unparsed";
    std::string weight = fields[3];
    // The expected faces are in lower case. The cast to unsigned char is needed because tolower is
    // undefined for negative values other than EOF.
    for (char& c : weight) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return weight + " " + fields[7];
}

// Full font names from which the fallback scenarios build their font directories. The number after
// the double hyphen is the pixel size that face() reports.
const std::string medium_13 = "-misc-fixed-medium-r-normal--13-120-75-75-c-70-iso8859-1";
const std::string medium_18 = "-misc-fixed-medium-r-normal--18-120-100-100-c-90-iso8859-1";
const std::string medium_20 = "-misc-fixed-medium-r-normal--20-200-75-75-c-100-iso8859-1";
const std::string bold_13 = "-misc-fixed-bold-r-normal--13-120-75-75-c-70-iso8859-1";
const std::string bold_14 = "-misc-fixed-bold-r-normal--14-130-75-75-c-70-iso8859-1";
const std::string bold_15 = "-misc-fixed-bold-r-normal--15-140-75-75-c-90-iso8859-1";
const std::string bold_18 = "-misc-fixed-bold-r-normal--18-120-100-100-c-90-iso8859-1";

// GoogleTest builds a new fixture for each test, so each one starts with a server of its own and
// no test finds fonts loaded over another's connection.
class FontTest : public testing::Test {
  protected:
    Xvfb server;
};

TEST_F(FontTest, FixedFontClampsTheSizeAndSharesTheEntry) {
    Display* display = server.open();
    struct Case {
        int first, second;
        bool bold;
        const char* face;
    };
    // The first size lies outside 8 to 64 and the second is the limit it is clamped to: 4 and -3
    // become 8, 65 and 100 become 64. Each limit is tried once in bold and once in medium, so no
    // case finds its font loaded by an earlier one.
    const Case cases[] = {
        {4, 8, true, "bold 8"},
        {-3, 8, false, "medium 8"},
        {100, 64, false, "medium 64"},
        {65, 64, true, "bold 64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        XFontStruct* first = fixed_font(display, c.first, c.bold);
        EXPECT_EQ(face(display, first), c.face);
        XFontStruct* second = nullptr;
        // Asking for the limit itself must find the entry the out-of-range size made. No request
        // together with the same pointer shows that the size is clamped before the lookup, not
        // just before the load.
        EXPECT_EQ(requests_during(display, [&] { second = fixed_font(display, c.second, c.bold); }),
                  0u);
        EXPECT_EQ(second, first);
    }
    // Next to a clamped entry, but a size of its own.
    XFontStruct* sixty_three = nullptr;
    // Medium 64 is already loaded by the cases above, so a clamp that took in too much would
    // answer 63 without a request.
    EXPECT_GT(requests_during(display, [&] { sixty_three = fixed_font(display, 63, false); }), 0u);
    EXPECT_EQ(face(display, sixty_three), "medium 63");
    close_display(display);
}

TEST_F(FontTest, FixedFontKeepsBoldAndMediumApart) {
    Display* display = server.open();
    XFontStruct* bold = fixed_font(display, 13, true);
    XFontStruct* medium = nullptr;
    // Bold 13 is loaded by now. If the weight were not part of what is remembered, this call would
    // cost nothing and return the bold font.
    EXPECT_GT(requests_during(display, [&] { medium = fixed_font(display, 13, false); }), 0u);
    EXPECT_EQ(face(display, bold), "bold 13");
    EXPECT_EQ(face(display, medium), "medium 13");
    EXPECT_EQ(requests_during(display,
                              [&] {
                                  EXPECT_EQ(fixed_font(display, 13, true), bold);
                                  EXPECT_EQ(fixed_font(display, 13, false), medium);
                              }),
              0u);
    // A null display gives a null font.
    EXPECT_EQ(fixed_font(nullptr, 13, true), nullptr);
    close_display(display);
}

TEST(FixedFontFallback, ThroughItsSizesThenFixed) {
    struct Request {
        int size;
        bool bold;
        const char* face;
    };
    // One font directory and what is asked of it. Each alias pair holds the alias first and the
    // font it stands for second.
    struct Scenario {
        const char* what;
        std::vector<std::string> fonts;
        std::vector<std::pair<std::string, std::string>> aliases;
        std::vector<Request> requests;
    };
    // The exact size wins where it exists: bold 13 is found although 15 and 18 are there.
    // Otherwise medium 30 takes 20 before 18, while bold 30 takes 18; had it tried 20, the alias
    // would have led to the medium font and the face would read "medium 20". The order is fixed
    // and not by nearness: bold 12 gets 15 although 13 is closer. The "fixed" alias ignores the
    // weight, so a medium request can end in bold 14.
    const Scenario scenarios[] = {
        // misc-fixed has no bold 20; an alias stands in for one.
        {"18 and 20 present",
         {medium_20, medium_18, bold_18, bold_15, bold_13},
         {{"-misc-fixed-bold-r-normal--20-200-75-75-c-100-iso8859-1", medium_20}},
         {{30, false, "medium 20"}, {30, true, "bold 18"}, {13, true, "bold 13"}}},
        {"15 is tried before 14 and 13, whatever the size",
         {medium_18, medium_13, bold_15, bold_14, bold_13},
         {},
         {{30, false, "medium 18"}, {30, true, "bold 15"}, {12, true, "bold 15"}}},
        {"down to 13",
         {medium_13, bold_14, bold_13},
         {},
         {{30, false, "medium 13"}, {30, true, "bold 14"}, {16, false, "medium 13"}}},
        {"the fixed alias as the last resort",
         {bold_14},
         {{"fixed", bold_14}},
         {{30, false, "bold 14"}, {13, false, "bold 14"}}},
        {"nothing at all", {}, {}, {{30, false, "none"}, {13, true, "none"}}},
    };
    // One by one, and loaded ahead all at once: the same fonts.
    for (const Scenario& scenario : scenarios) {
        for (bool ahead : {false, true}) {
            SCOPED_TRACE(testing::Message() << scenario.what << (ahead ? ", loaded ahead" : ""));
            Xvfb server;  // a font path outlives the connection that set it
            Display* display = server.open();
            FontDirectory directory;
            for (const std::string& font : scenario.fonts) directory.add_font(display, font);
            for (const auto& [alias, font] : scenario.aliases) directory.add_alias(alias, font);
            // The directory is filled before it is installed, and installed before any font is
            // asked for, so that the prefetch and the lookups below see only this scenario's
            // fonts.
            directory.install(display);
            if (ahead) {
                std::vector<FixedFontWish> wishes;
                for (const Request& request : scenario.requests)
                    wishes.push_back({request.size, request.bold});
                // The wishes are the very requests made below, so the prefetch has to work out
                // each fallback, down to the null result, before fixed_font is called.
                prefetch_fonts(display, wishes);
            }
            for (const Request& request : scenario.requests) {
                SCOPED_TRACE(testing::Message()
                             << request.size << (request.bold ? " bold" : " medium"));
                XFontStruct* font = nullptr;
                const unsigned long requests = requests_during(
                    display, [&] { font = fixed_font(display, request.size, request.bold); });
                EXPECT_EQ(face(display, font), request.face);
                // Only the run that loaded ahead has a fixed cost for the first call: nothing,
                // even where the answer is null.
                if (ahead) {
                    EXPECT_EQ(requests, 0u);
                }
                // The result, a null one too, is now remembered.
                EXPECT_EQ(
                    requests_during(
                        display,
                        [&] { EXPECT_EQ(fixed_font(display, request.size, request.bold), font); }),
                    0u);
            }
            close_display(display);
        }
    }
}

// The readable look takes the server's own bitmaps, listed once: sent
// ahead, the list costs the first font no request of its own.
TEST(ReadableFixedFonts, AreTheServersOwnBitmapsListedOnce) {
    struct Case {
        int size;
        bool bold;
        const char* face;
    };
    // The expected face is the largest bitmap not above the size asked for, without scaling: 17
    // gives medium 15, 64 gives medium 20. Below the smallest, 4 gives 8. Bold starts at 13, so
    // bold 12 and bold 8 fall back to medium 10 and medium 8.
    const Case cases[] = {
        {16, true, "bold 15"},    {13, true, "bold 13"},    {40, true, "bold 18"},
        {12, true, "medium 10"},  {8, true, "medium 8"},    {12, false, "medium 10"},
        {64, false, "medium 20"}, {17, false, "medium 15"}, {4, false, "medium 8"}};
    // Indexed by the flag of the loop below: 0 for the run that lists at the first font, 1 for the
    // run that lists ahead.
    unsigned long first_font_requests[2] = {};
    for (bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "listed ahead" : "listed at the first font");
        Xvfb server;
        Display* display = server.open();
        // A named object, so that it lasts to the end of the loop body; a temporary would be gone
        // before the first font is asked for.
        const SelectedLook readable(nullptr, false, 1.0, Contrast::high);
        if (ahead) request_bitmap_fonts(display);
        // Xlib counts the request sent beside it once it has the connection again.
        XSync(display, False);
        first_font_requests[ahead] =
            requests_during(display, [&] { fixed_font(display, 16, true); });
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.size << (c.bold ? " bold" : " medium"));
            EXPECT_EQ(face(display, fixed_font(display, c.size, c.bold)), c.face);
        }
        close_display(display);
    }
    // The ListFonts, which went ahead.
    EXPECT_EQ(first_font_requests[false], first_font_requests[true] + 1);
}

// Widgets ask for sizes that follow the window's: after any number of
// resizes, every size and weight is loaded once.
TEST_F(FontTest, FixedFontRemembersEverySizeAndWeight) {
    Display* display = server.open();
    for (bool bold : {false, true}) {
        // Loads all 57 sizes in both weights, 114 fonts, before anything is counted. The second
        // pass must then find each of them still there, which a cache that dropped old entries
        // would fail.
        for (int size = 8; size <= 64; ++size) fixed_font(display, size, bold);
    }
    for (bool bold : {false, true}) {
        for (int size = 4; size <= 100; ++size) {
            SCOPED_TRACE(testing::Message() << size << (bold ? " bold" : " medium"));
            XFontStruct* font = nullptr;
            EXPECT_EQ(requests_during(display, [&] { font = fixed_font(display, size, bold); }),
                      0u);
            // The second pass goes beyond both limits, so sizes 4 to 7 must answer with 8 and 65
            // to 100 with 64.
            int expected = std::clamp(size, 8, 64);
            EXPECT_EQ(face(display, font), (bold ? "bold " : "medium ") + std::to_string(expected));
        }
    }
    close_display(display);
}

TEST_F(FontTest, LoadFontCachesPerConnectionAndName) {
    // The zero counts below hold only while named fonts are cached, so the variable is settled for
    // the whole test, whatever the environment holds.
    const NoCacheVariable no_cache(std::nullopt);
    Display* display = server.open();
    Display* other = server.open();
    XFontStruct* fixed = load_font(display, "fixed");
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(requests_during(display, [&] { EXPECT_EQ(load_font(display, "fixed"), fixed); }), 0u);
    // The name is what counts: another name has to go to the server, even if it should lead to the
    // same font.
    EXPECT_GT(requests_during(display, [&] { EXPECT_NE(load_font(display, "6x13"), nullptr); }),
              0u);
    // Font structures belong to the connection that loaded them, so the second connection must
    // load "fixed" for itself although the first has it.
    EXPECT_GT(requests_during(other, [&] { EXPECT_NE(load_font(other, "fixed"), nullptr); }), 0u);
    // An empty name is turned down without asking the server.
    EXPECT_EQ(requests_during(display, [&] { EXPECT_EQ(load_font(display, ""), nullptr); }), 0u);
    // A failed load is not remembered.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_GT(requests_during(display,
                                  [&] { EXPECT_EQ(load_font(display, "no-such-font"), nullptr); }),
                  0u);
    }
    close_display(other);
    close_display(display);
}

// Every field of a font loaded ahead is the one XLoadQueryFont gives, the
// metrics of each character too; a name the server lacks gives null,
// quietly. A named font loaded ahead is then load_font's without a request.
TEST_F(FontTest, FontsLoadedAheadAreThoseLoadedOneByOne) {
    const NoCacheVariable no_cache(std::nullopt);
    Display* display = server.open();
    const std::vector<FixedFontWish> wishes{{11, false}, {11, true}, {13, true},
                                            {16, true},  {27, true}, {64, false}};
    const std::vector<std::string> names{"-misc-fixed-medium-r-normal--13-*", "fixed",
                                         "no-such-font"};
    // The missing name is sent along with the good ones to show that its failure does not spoil
    // the fonts loaded beside it.
    prefetch_fonts(display, wishes, names);
    // A failed ASSERT returns from the function it stands in, here only the lambda, so the loops
    // below go on to the next font. The null checks come first because everything after them reads
    // through both pointers.
    auto expect_same = [&](XFontStruct* ahead, XFontStruct* one_by_one) {
        ASSERT_NE(ahead, nullptr);
        ASSERT_NE(one_by_one, nullptr);
        EXPECT_EQ(face(display, ahead), face(display, one_by_one));
        EXPECT_EQ(ahead->ascent, one_by_one->ascent);
        EXPECT_EQ(ahead->descent, one_by_one->descent);
        // Comparing bytes is exact here: XCharStruct is six 16-bit fields with no padding between
        // them.
        EXPECT_EQ(std::memcmp(&ahead->min_bounds, &one_by_one->min_bounds, sizeof(XCharStruct)), 0);
        EXPECT_EQ(std::memcmp(&ahead->max_bounds, &one_by_one->max_bounds, sizeof(XCharStruct)), 0);
        EXPECT_EQ(ahead->default_char, one_by_one->default_char);
        EXPECT_EQ(ahead->all_chars_exist, one_by_one->all_chars_exist);
        ASSERT_EQ(ahead->n_properties, one_by_one->n_properties);
        for (int i = 0; i < ahead->n_properties; ++i) {
            EXPECT_EQ(ahead->properties[i].name, one_by_one->properties[i].name);
            EXPECT_EQ(ahead->properties[i].card32, one_by_one->properties[i].card32);
        }
        ASSERT_EQ(ahead->min_char_or_byte2, one_by_one->min_char_or_byte2);
        ASSERT_EQ(ahead->max_char_or_byte2, one_by_one->max_char_or_byte2);
        // Xlib leaves per_char null when all characters share the same metrics, so both must be
        // null or neither.
        ASSERT_EQ(ahead->per_char == nullptr, one_by_one->per_char == nullptr);
        // Counts a single row of characters, as in a one-byte encoding: 0 to 255 gives 256. Both
        // ends were asserted equal above, so the comparison stays inside both arrays.
        const int characters = ahead->max_char_or_byte2 - ahead->min_char_or_byte2 + 1;
        if (ahead->per_char != nullptr) {
            EXPECT_EQ(std::memcmp(ahead->per_char, one_by_one->per_char,
                                  characters * sizeof(XCharStruct)),
                      0);
        }
        char text[] = "Load avg 0.52 up 2 days 14:21 CPU 100%";
        // XTextWidth adds up the metrics on the client side, so this checks them as a caller uses
        // them. The length leaves out the terminating zero.
        EXPECT_EQ(XTextWidth(ahead, text, sizeof text - 1),
                  XTextWidth(one_by_one, text, sizeof text - 1));
    };
    for (const FixedFontWish& wish : wishes) {
        SCOPED_TRACE(testing::Message() << wish.pixel_size << (wish.bold ? " bold" : ""));
        XFontStruct* ahead = nullptr;
        EXPECT_EQ(requests_during(display,
                                  [&] { ahead = fixed_font(display, wish.pixel_size, wish.bold); }),
                  0u);
        char name[96];
        // The wildcards leave the point size and average width open: bold 11 becomes
        // "-misc-fixed-bold-r-normal--11-*-75-75-c-*-iso8859-1". Loading it straight through Xlib
        // gives a second structure to compare with, independent of the cache.
        std::snprintf(name, sizeof name, "-misc-fixed-%s-r-normal--%d-*-75-75-c-*-iso8859-1",
                      wish.bold ? "bold" : "medium", wish.pixel_size);
        expect_same(ahead, XLoadQueryFont(display, name));
    }
    // Only the names that exist are compared; the third one has no font to compare and is checked
    // by its request count below.
    for (const char* name : {"-misc-fixed-medium-r-normal--13-*", "fixed"}) {
        SCOPED_TRACE(name);
        XFontStruct* ahead = nullptr;
        EXPECT_EQ(requests_during(display, [&] { ahead = load_font(display, name); }), 0u);
        expect_same(ahead, XLoadQueryFont(display, name));
    }
    // Not remembered, as a failed load_font is not.
    EXPECT_GT(requests_during(display, [&] { load_font(display, "no-such-font"); }), 0u);
    // Waits until the server has handled everything sent so far, so that an error reply would
    // still arrive within this test, before the connection closes.
    XSync(display, False);
    close_display(display);
}

TEST_F(FontTest, NoCacheReloadsNamedFontsButNotFixedFonts) {
    // With the variable set, the second attempt below must cost requests just as the first does,
    // the opposite of what the caching test expects.
    const NoCacheVariable no_cache("1");
    Display* display = server.open();
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_GT(
            requests_during(display, [&] { EXPECT_NE(load_font(display, "fixed"), nullptr); }), 0u);
    }
    // Loaded once uncounted, so that the next call shows whether the font was kept. The variable
    // does not reach fonts asked for by size.
    fixed_font(display, 20, true);
    EXPECT_EQ(requests_during(display, [&] { fixed_font(display, 20, true); }), 0u);
    close_display(display);
}

}  // namespace
