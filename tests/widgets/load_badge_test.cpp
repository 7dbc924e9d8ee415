// The badge's set-up, colours, layout and hit test, without a server.

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "kit/look.hpp"
#include "kit/styles.hpp"
#include "kit/theme_colors.hpp"
#include "metrics/load.hpp"
#include "tests/support/placed_widgets.hpp"
#include "tests/support/scoped_theme.hpp"
#include "widgets/load_badge_layout.hpp"

namespace {

// The directory comes from the build as the TEST_FIXTURES macro. The existence of the file is not
// checked here, so a test can also name one that cannot be read.
std::string fixture(const std::string& name) {
    return std::string(TEST_FIXTURES) + "/load/" + name;
}

WidgetHead badge_place() {
    return head_at(load_badge_needs.place);
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
  public:
    // A null value removes the variable. The old value is copied into a string, because the
    // pointer getenv returns need not survive the setenv that follows.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // Tells a variable that was unset from one that was empty: only the former is removed again.
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    // Just the pointer is kept and it is used again in the destructor, so the name must outlive
    // the object. The string literals passed here do.
    const char* name_;
    std::optional<std::string> old_;
};

// Selects a theme (or none) for the life of the object.
TEST(LoadBadgeSetup, TakesTheRectangleNamesAndFirstReading) {
    // Must stand before the badge is made, since make_load_badge takes the panel colour from the
    // theme selected at that moment.
    ScopedTheme no_theme(nullptr);
    XLoadBadge badge =
        make_load_badge(badge_place(), fixture("loadavg").c_str(), fixture("uptime").c_str());
    EXPECT_EQ(badge.kind, "XLoadBadge");
    EXPECT_EQ(badge.title, "Load avg");
    EXPECT_TRUE(badge.style_name.empty());
    EXPECT_TRUE(badge.visible);
    EXPECT_EQ(badge.x1, 16);
    EXPECT_EQ(badge.y2, 100);
    EXPECT_DOUBLE_EQ(badge.load1, 0.52);
    EXPECT_DOUBLE_EQ(badge.load5, 0.58);
    EXPECT_DOUBLE_EQ(badge.load15, 0.59);
    EXPECT_EQ(badge.uptime_seconds, 224460);
    // The count comes from the machine running the test, so only its lower limit can be checked.
    EXPECT_GE(badge.cores, 1);
    EXPECT_EQ(badge.panel_rgb, (Rgb{255, 255, 255}));
    EXPECT_EQ(badge.ok_rgb, (Rgb{0, 170, 70}));
    EXPECT_EQ(badge.warn_rgb, (Rgb{200, 170, 0}));
    EXPECT_EQ(badge.crit_rgb, (Rgb{210, 40, 30}));
}

TEST(LoadBadgeSetup, InstallsTheSampleFiguresOnlyWhenTheFirstReadingIsBlank) {
    struct Case {
        const char* loadavg;
        const char* uptime;
        LoadFigures expected;
    };
    const LoadFigures sample{2.09, 1.85, 1.6, 224460};
    // The sample replaces a reading whose four figures are all zero, which an idle load without an
    // uptime is too. One real figure is enough to keep the reading: an idle load with an uptime
    // stays at zero, and a load without an uptime keeps 0 seconds.
    for (const Case& c :
         {Case{"missing", "missing", sample}, Case{"loadavg_idle", "missing", sample},
          Case{"loadavg_idle", "uptime", {0.0, 0.0, 0.0, 224460}},
          Case{"loadavg", "missing", {0.52, 0.58, 0.59, 0}}}) {
        SCOPED_TRACE(std::string(c.loadavg) + " + " + c.uptime);
        XLoadBadge badge =
            make_load_badge(badge_place(), fixture(c.loadavg).c_str(), fixture(c.uptime).c_str());
        EXPECT_DOUBLE_EQ(badge.load1, c.expected.load1);
        EXPECT_DOUBLE_EQ(badge.load5, c.expected.load5);
        EXPECT_DOUBLE_EQ(badge.load15, c.expected.load15);
        EXPECT_EQ(badge.uptime_seconds, c.expected.uptime_seconds);
    }
}

TEST(LoadBadgeSetup, PanelColourFollowsTheSelectedTheme) {
    const Theme* theme = find_theme("github-dark");
    // The theme is dereferenced further down, so the test has to stop here if it is not found.
    ASSERT_NE(theme, nullptr);
    ScopedTheme selected(theme);
    XLoadBadge badge =
        make_load_badge(badge_place(), fixture("loadavg").c_str(), fixture("uptime").c_str());
    EXPECT_EQ(badge.panel_rgb, to_rgb(theme->panel));
    // The level colours never follow the theme.
    EXPECT_EQ(badge.ok_rgb, (Rgb{0, 170, 70}));
}

TEST(LoadBadgeRefresh, WritesOnlyTheFiguresItRead) {
    XLoadBadge badge = placed_badge();
    // Values that neither file contains, so that a field left alone can be told from one that was
    // written.
    badge.load1 = 5.0;
    badge.load5 = 6.0;
    badge.load15 = 7.0;
    badge.uptime_seconds = 99;
    badge.cores = 3;
    refresh_load(badge, fixture("loadavg_first_not_number").c_str(), fixture("missing").c_str());
    // A first field that is no number is stored as 0, and the two averages after it keep their old
    // values. The unread uptime and the processor count stay as well.
    EXPECT_DOUBLE_EQ(badge.load1, 0.0);
    EXPECT_DOUBLE_EQ(badge.load5, 6.0);
    EXPECT_DOUBLE_EQ(badge.load15, 7.0);
    EXPECT_EQ(badge.uptime_seconds, 99);
    EXPECT_EQ(badge.cores, 3);
}

TEST(LoadBadgeCores, AtLeastOneProcessor) {
    // A count of 0 or less becomes 1, because the load is divided by it.
    EXPECT_EQ(badge_cores(-1), 1);
    EXPECT_EQ(badge_cores(0), 1);
    EXPECT_EQ(badge_cores(1), 1);
    EXPECT_EQ(badge_cores(64), 64);
    // The word stays plural even for one.
    EXPECT_EQ(cores_text(1), "1 cores");
    EXPECT_EQ(cores_text(12), "12 cores");
}

TEST(LoadBadgeLevel, OneMinuteLoadPerProcessorDecides) {
    struct Case {
        double load1;
        int cores;
        double load5;
        double load15;
        Rgb expected;
    };
    const Rgb green{0, 170, 70}, amber{200, 170, 0}, red{210, 40, 30};
    // Both limits belong to the higher level: 1.4 on two processors is 0.7 and already amber, 3.0
    // on two is 1.5 and already red.
    for (const Case& c : {
             Case{2.09, 1, 0, 0, red},         // 2.09 per processor
             Case{2.09, 2, 0, 0, amber},       // 1.045
             Case{2.09, 4, 0, 0, green},       // 0.5225
             Case{1.4, 2, 0, 0, amber},        // exactly 0.7
             Case{0.69, 1, 0, 0, green},       //
             Case{3.0, 2, 0, 0, red},          // exactly 1.5
             Case{1.49, 1, 0, 0, amber},       //
             Case{0.1, 1, 40.0, 80.0, green},  // the longer averages never count
             Case{0.8, 0, 0, 0, amber},        // no processors: the load itself
         }) {
        SCOPED_TRACE(testing::Message() << c.load1 << " on " << c.cores);
        XLoadBadge badge = placed_badge();
        badge.load1 = c.load1;
        badge.load5 = c.load5;
        badge.load15 = c.load15;
        // Written straight into the field, past badge_cores, so a count of 0 reaches the level and
        // must not be divided by.
        badge.cores = c.cores;
        EXPECT_EQ(badge_level_rgb(badge), c.expected);
    }
}

TEST(LoadBadgeUptime, HoursAndMinutesWithDaysFromOneDayOn) {
    // 224460 s is 2 days, 14 hours and 21 minutes. Seconds left over are cut, not rounded, so 3599
    // s is still 00:59, and the largest 32-bit value passes without overflow.
    EXPECT_EQ(uptime_text(224460), "up 2d 14:21");
    EXPECT_EQ(uptime_text(3599), "up 00:59");
    EXPECT_EQ(uptime_text(86399), "up 23:59");
    EXPECT_EQ(uptime_text(86400), "up 1d 00:00");
    EXPECT_EQ(uptime_text(0), "up 00:00");
    EXPECT_EQ(uptime_text(2147483647), "up 24855d 03:14");
}

TEST(LoadBadgeLayout, SetUpRectangleWithFallbackMetrics) {
    XLoadBadge badge = placed_badge();
    badge.load1 = 2.09;
    badge.load5 = 1.85;
    badge.load15 = 1.6;
    badge.uptime_seconds = 224460;
    badge.cores = 4;

    const LoadBadgeGeometry sizes = load_badge_geometry(badge);
    EXPECT_EQ(sizes.title_size, 11);
    EXPECT_EQ(sizes.value_size, 13);
    EXPECT_EQ(sizes.label_size, 11);

    const TextMetrics fallback;
    const LoadBadgeLayout layout = load_badge_layout(badge, fallback, fallback, fallback);
    EXPECT_EQ(layout.row_start, 39);
    // What the fixed parts leave of the height: 100 - 39 - 13 - 22 - 18. Half of it goes above the
    // rows, so they start at 39 + 4.
    EXPECT_EQ(layout.spare, 8);
    EXPECT_EQ(layout.row_top, 43);
    EXPECT_EQ(layout.value_baseline, 54);  // 43 + ascent 11
    EXPECT_EQ(layout.label_baseline, 71);  // 54 + 11 + 6

    EXPECT_EQ(layout.title_x, 32);
    EXPECT_EQ(layout.title_baseline, 31);  // 16 + 11 + 4
    EXPECT_EQ(layout.cores, "4 cores");
    EXPECT_EQ(layout.cores_x, 272);  // 336 - 8 - 7 * 8

    EXPECT_EQ(layout.values, (std::array<std::string, 3>{"2.09", "1.85", "1.60"}));
    // Three 32-pixel values and two 16-pixel separators: 128 wide. "1 min"
    // and "5 min" are 40 wide under them, "15 min" 48, which centred under
    // its figure would come 4 pixels after "5 min": the last figure moves 4
    // on to leave a space of 8, and the row, 132 wide, is centred in 320.
    EXPECT_EQ(layout.value_x, (std::array<int, 3>{110, 158, 210}));
    EXPECT_EQ(layout.label_x, (std::array<int, 3>{106, 154, 202}));

    EXPECT_EQ(layout.uptime, "up 2d 14:21");
    EXPECT_EQ(layout.uptime_x, 132);  // 16 + (320 - 88) / 2
    // 10 pixels above the badge's bottom edge, whatever happens to the rows above.
    EXPECT_EQ(layout.uptime_baseline, 90);

    // 2.09 on four processors: the level and its shapes in green.
    EXPECT_EQ(layout.level, (Rgb{0, 170, 70}));
    EXPECT_EQ(layout.level_strip, badge_level_strip(badge, layout.level));
    EXPECT_EQ(layout.level_bar, (Rect{16, 16, 8, 84}));
}

TEST(LoadBadgeLayout, UsesTheFontsItIsGiven) {
    XLoadBadge badge = placed_badge();
    badge.y2 = 16 + 320;  // a tall badge: larger fonts
    badge.load1 = 0;
    badge.load5 = 10.5;
    badge.load15 = 100;
    badge.uptime_seconds = 60;
    badge.cores = 1;

    const LoadBadgeGeometry sizes = load_badge_geometry(badge);
    EXPECT_EQ(sizes.title_size, 11);  // 10.56
    EXPECT_EQ(sizes.value_size, 18);  // 17.6
    EXPECT_EQ(sizes.label_size, 11);  // 9.6 rounds to 10, raised to 11

    // Three fonts with different ascents and widths, so a coordinate measured with the wrong one
    // shows. The title's width of 0 changes nothing, because the title is placed from the left.
    TextMetrics title{20, 5, [](std::string_view) { return 0; }};
    TextMetrics value{15, 4, [](std::string_view text) { return 10 * int(text.size()); }};
    TextMetrics label{9, 2, [](std::string_view text) { return 6 * int(text.size()); }};
    const LoadBadgeLayout layout = load_badge_layout(badge, title, value, label);
    EXPECT_EQ(layout.title_baseline, 40);  // the title's own ascent
    // "1 cores" is 7 characters of 6 pixels: the count is measured with the label font although it
    // stands on the title's side.
    EXPECT_EQ(layout.cores_x, 336 - 8 - 42);
    EXPECT_EQ(layout.values, (std::array<std::string, 3>{"0.00", "10.50", "100.00"}));
    // Widths 40, 50, 60 and separators of 20: 190 in 320.
    EXPECT_EQ(layout.value_x, (std::array<int, 3>{81, 141, 211}));
    // Each label is centred under its figure: 30 under 40 moves it 5 in, 30 under 50 moves it 10,
    // and 36 under 60 moves it 12. The gaps are wide enough here, so no figure has to move.
    EXPECT_EQ(layout.label_x, (std::array<int, 3>{86, 151, 223}));
    // The same 39 as with the fallback metrics although this title's ascent is 20: the start
    // follows the title's size, which is 11 in both.
    EXPECT_EQ(layout.row_start, 39);
    EXPECT_EQ(layout.spare, 336 - 39 - 18 - 22 - 18);
    EXPECT_EQ(layout.row_top, 39 + 119);
    EXPECT_EQ(layout.value_baseline, 158 + 15);
    EXPECT_EQ(layout.label_baseline, 173 + 9 + 6);
    EXPECT_EQ(layout.uptime, "up 00:01");
    EXPECT_EQ(layout.uptime_x, 16 + (320 - 48) / 2);
    EXPECT_EQ(layout.uptime_baseline, 326);
}

TEST(LoadBadgeLayout, CrampedBadgeStartsTheRowsUnderTheTitle) {
    XLoadBadge badge = placed_badge();
    badge.y2 = 16 + 60;
    const TextMetrics fallback;
    const LoadBadgeLayout layout = load_badge_layout(badge, fallback, fallback, fallback);
    // This is -16. Half of a negative spare would pull the rows up into the title, so it counts as
    // 0 and they start at row_start.
    EXPECT_EQ(layout.spare, 76 - 39 - 13 - 22 - 18);
    EXPECT_EQ(layout.row_top, 39);
}

TEST(LoadBadgePanel, CardColoursAndLevelStrip) {
    XLoadBadge badge = placed_badge();
    badge.panel_rgb = Rgb{13, 17, 23};
    Look look;
    Style style;
    style.valid = true;
    style.frame_rgb = Rgb{139, 148, 158};

    const CardShape panel = badge_panel_card(badge, style, look, 18);
    EXPECT_EQ(panel,
              (CardShape{16, 16, 336, 100, 18, {30, 34, 39}, {12, 16, 22}, {139, 148, 158}}));
    style.valid = false;
    // Without a valid style there is no frame colour, and the border takes the panel's own colour.
    EXPECT_EQ(badge_panel_card(badge, style, look, 18).border, (Rgb{13, 17, 23}));

    const CardShape strip = badge_level_strip(badge, Rgb{210, 40, 30});
    // The strip stands 7 pixels inside the left edge and 14 inside the top and bottom. Its radius
    // is half of its length of 56.
    EXPECT_EQ(strip, (CardShape{23, 30, 29, 86, 28, {217, 72, 64}, {210, 40, 30}, {210, 40, 30}}));
    EXPECT_EQ(badge_level_bar(badge), (Rect{16, 16, 8, 84}));
}

// Shown by length, a level reads without its colour: the strip and the bar
// rise from their foot by a third for each level.
TEST(LoadBadgePanel, LevelShownByLengthRisesAThirdForEachLevel) {
    XLoadBadge badge = placed_badge();
    badge.cores = 1;
    badge.level_in_length = true;
    const Rgb level{0, 170, 70};
    struct Case {
        double load1;
        int level;
        int strip_top;
        int bar_top;
    };
    // The strip's full length is 56 (from 30 to 86), the bar's 84 (16 to 100).
    const Case cases[] = {{0.3, 0, 86 - 18, 100 - 28},
                          {0.7, 1, 86 - 37, 100 - 56},
                          {1.5, 2, 30, 16},
                          {9.0, 2, 30, 16}};
    for (const Case& c : cases) {
        badge.load1 = c.load1;
        EXPECT_EQ(badge_level(badge), c.level) << c.load1;
        const CardShape strip = badge_level_strip(badge, level);
        EXPECT_EQ(strip.y1, c.strip_top) << c.load1;
        // The foot stays put and the top moves: level 0 is 56 / 3, cut to 18, and level 1 is 112 /
        // 3, cut to 37. The radius is half of the shortened length, so it has to be worked out
        // after the top.
        EXPECT_EQ(strip.y2, 86) << c.load1;
        EXPECT_EQ(strip.radius, (86 - c.strip_top) / 2) << c.load1;
        const Rect bar = badge_level_bar(badge);
        EXPECT_EQ(bar, (Rect{16, c.bar_top, 8, 100 - c.bar_top})) << c.load1;
    }
    // Without it every level fills the whole length.
    badge.level_in_length = false;
    badge.load1 = 0.3;
    EXPECT_EQ(badge_level_strip(badge, level).y1, 30);
    EXPECT_EQ(badge_level_bar(badge), (Rect{16, 16, 8, 84}));
}

TEST(RoundedRectContains, CornersEdgesAndOutside) {
    struct Case {
        int x, y, radius;
        bool inside;
    };
    // The badge's rectangle, 16..336 by 16..100.
    const WidgetRect& badge = load_badge_needs.place;
    // With a radius of 18 the corner arcs are centred 18 pixels in, at (34, 34) and (318, 82).
    // From the second, (329, 93) is 11 off each way, 242 against 18 * 18 = 324, so inside; (331,
    // 95) is 13 off, 338, so outside. All four edges belong to the rectangle.
    for (const Case& c : {
             Case{19, 19, 18, false},  // 3 right and 3 below the top-left corner
             Case{34, 19, 18, true},   // 18 right and 3 below it
             Case{19, 34, 18, true},
             Case{16, 16, 18, false},
             Case{336, 58, 18, true},    // on the right edge
             Case{176, 100, 18, true},   // on the bottom edge
             Case{336, 100, 18, false},  // bottom-right corner, outside the arc
             Case{329, 93, 18, true},    // inside the bottom-right arc
             Case{331, 95, 18, false},
             Case{337, 58, 18, false},
             Case{15, 58, 18, false},
             Case{176, 101, 18, false},
             Case{16, 16, 0, true},  // square corners
             Case{336, 100, 0, true},
             Case{337, 100, 0, false},
         }) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ") r " << c.radius);
        EXPECT_EQ(rounded_rect_contains(badge.x1, badge.y1, badge.x2, badge.y2, c.radius, c.x, c.y),
                  c.inside);
    }
}

XButtonEvent press_at(int x, int y, unsigned int button = Button1) {
    // The braces zero every field, so the ones not set below have a known value.
    XButtonEvent event{};
    event.type = ButtonPress;
    event.x = x;
    event.y = y;
    event.button = button;
    return event;
}

// The look with rounding switched on, as a selected theme leaves it.
class RoundedLook {
  public:
    // The old look is copied in the initialiser list, before the body changes it. current_look()
    // gives a reference, through which the destructor writes the copy back.
    RoundedLook() : old_(current_look()) { apply_theme_look(find_theme("github-dark")); }
    ~RoundedLook() { current_look() = old_; }

  private:
    Look old_;
};

TEST(LoadBadgeHit, FollowsTheRoundedOutlineWhileRoundingIsActive) {
    // A veto in the environment of whoever runs the tests would switch rounding off, so the
    // variable is removed first.
    ScopedEnv rounded_unset("PANELKIT_ROUNDED", nullptr);
    RoundedLook look;
    ASSERT_TRUE(rounding_active());
    const XLoadBadge badge = placed_badge();
    // The points match those tried on the outline with radius 18: the corner misses, and the
    // straight edges count.
    EXPECT_FALSE(badge_hit(badge, press_at(19, 19)));
    EXPECT_TRUE(badge_hit(badge, press_at(34, 19)));
    EXPECT_TRUE(badge_hit(badge, press_at(336, 58)));
    EXPECT_TRUE(badge_hit(badge, press_at(176, 100)));
    EXPECT_FALSE(badge_hit(badge, press_at(336, 100)));
    EXPECT_FALSE(badge_hit(badge, press_at(400, 58)));
}

TEST(LoadBadgeHit, EveryPressInsideCountsWhenRoundingIsVetoed) {
    RoundedLook look;
    for (const char* veto : {"off", "0"}) {
        // Made anew in each round, so the variable is back to its former state before the next
        // veto is set. The look stays rounded all along; only the variable makes the corners
        // count.
        ScopedEnv rounded_off("PANELKIT_ROUNDED", veto);
        SCOPED_TRACE(veto);
        const XLoadBadge badge = placed_badge();
        EXPECT_TRUE(badge_hit(badge, press_at(16, 16)));
        EXPECT_TRUE(badge_hit(badge, press_at(19, 19)));
        EXPECT_TRUE(badge_hit(badge, press_at(336, 100)));
        EXPECT_FALSE(badge_hit(badge, press_at(337, 100)));
    }
}

TEST(LoadBadgeHit, EveryPressInsideCountsWithoutATheme) {
    ScopedEnv rounded_on("PANELKIT_ROUNDED", "1");
    // The variable set to "1" cannot switch rounding on by itself: the look has to ask for it too.
    // This checks that no earlier test left a rounded look behind.
    ASSERT_FALSE(current_look().rounded);
    EXPECT_TRUE(badge_hit(placed_badge(), press_at(16, 16)));
}

TEST(LoadBadgeHit, OnlyThePrimaryButtonOnAVisibleBadge) {
    XLoadBadge badge = placed_badge();
    // The middle of the badge, far from any corner, so only the button and the visible flag can
    // decide.
    EXPECT_TRUE(badge_hit(badge, press_at(176, 58, Button1)));
    EXPECT_FALSE(badge_hit(badge, press_at(176, 58, Button2)));
    EXPECT_FALSE(badge_hit(badge, press_at(176, 58, Button3)));
    EXPECT_FALSE(badge_hit(badge, press_at(176, 58, Button4)));
    badge.visible = false;
    // The same press that counted at first, so the miss comes from the hidden badge alone.
    EXPECT_FALSE(badge_hit(badge, press_at(176, 58, Button1)));
}

}  // namespace
