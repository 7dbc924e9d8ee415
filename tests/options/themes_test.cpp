/*
 * Checks theme_table against a second copy of its twelve entries, written as hex strings, and then
 * checks lookup by name and the printed list. Two arrays of pointers to members pair each color
 * string with a field of Theme, so the strings in a reference row must stand in the same order as
 * those arrays. Changing a color, a text or the order of the table means changing the reference
 * rows too.
 */
#include "options/themes.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "tests/options/expected_theme_list.hpp"

namespace {

// One expected entry. Colors are six lower-case hex digits without a leading sign, the form hex_of
// produces, because they are compared as strings.
struct ReferenceTheme {
    const char* name;
    const char* title;
    // 1 for a dark theme and 0 for a light one; the last three rows are the light ones.
    int dark;
    const char* description;
    // background, text, panel, border, muted
    std::array<const char*, 5> read;
    // accent, highlight, green, yellow, red; series 1 to 8
    std::array<const char*, 13> further;
};

// clang-format off
const ReferenceTheme reference[12] = {
    {"github-dark", "GitHub Dark", 1,
     "GitHub Primer dark; most-installed VS Code color theme family.",
     {"0d1117", "e6edf3", "161b22", "30363d", "8b949e"},
     {"2f81f7", "1f6feb", "3fb950", "d29922", "f85149",
      "2f81f7", "3fb950", "d29922", "f85149", "bc8cff", "39c5cf", "db6d28", "f778ba"}},
    {"one-dark", "One Dark", 1,
     "Atom One Dark blue-grey dark theme.",
     {"282c34", "abb2bf", "21252b", "4b5263", "828997"},
     {"61afef", "3e4451", "98c379", "e5c07b", "e06c75",
      "61afef", "98c379", "e5c07b", "e06c75", "c678dd", "56b6c2", "d19a66", "abb2bf"}},
    {"dracula", "Dracula", 1,
     "Dark purple-grey with candy-bright pink, purple, green and cyan.",
     {"282a36", "f8f8f2", "343746", "44475a", "6272a4"},
     {"bd93f9", "44475a", "50fa7b", "f1fa8c", "ff5555",
      "bd93f9", "50fa7b", "f1fa8c", "ff5555", "ff79c6", "8be9fd", "ffb86c", "f8f8f2"}},
    {"monokai", "Monokai", 1,
     "Sublime-era olive-black with hot pink, lime and orange.",
     {"272822", "f8f8f2", "3e3d31", "75715e", "a59f85"},
     {"66d9ef", "49483e", "a6e22e", "e6db74", "f92672",
      "66d9ef", "a6e22e", "e6db74", "f92672", "ae81ff", "a1efe4", "fd971f", "f8f8f2"}},
    {"tokyo-night", "Tokyo Night", 1,
     "Deep blue-black city-night palette with neon blue and violet.",
     {"1a1b26", "c0caf5", "24283b", "3b4261", "9aa5ce"},
     {"7aa2f7", "292e42", "9ece6a", "e0af68", "f7768e",
      "7aa2f7", "9ece6a", "e0af68", "f7768e", "bb9af7", "7dcfff", "ff9e64", "73daca"}},
    {"catppuccin-mocha", "Catppuccin Mocha", 1,
     "Soothing pastel dark flavour of Catppuccin.",
     {"1e1e2e", "cdd6f4", "313244", "585b70", "a6adc8"},
     {"cba6f7", "45475a", "a6e3a1", "f9e2af", "f38ba8",
      "89b4fa", "a6e3a1", "f9e2af", "f38ba8", "cba6f7", "94e2d5", "fab387", "f5c2e7"}},
    {"nord", "Nord", 1,
     "Arctic north-bluish polar-night and frost palette.",
     {"2e3440", "eceff4", "3b4252", "4c566a", "d8dee9"},
     {"88c0d0", "434c5e", "a3be8c", "ebcb8b", "bf616a",
      "88c0d0", "a3be8c", "ebcb8b", "bf616a", "b48ead", "8fbcbb", "d08770", "81a1c1"}},
    {"solarized-dark", "Solarized Dark", 1,
     "CIELAB-designed low-contrast teal-on-navy classic.",
     {"002b36", "93a1a1", "073642", "586e75", "839496"},
     {"268bd2", "073642", "859900", "b58900", "dc322f",
      "268bd2", "859900", "b58900", "dc322f", "6c71c4", "2aa198", "cb4b16", "d33682"}},
    {"gruvbox-dark", "Gruvbox Dark", 1,
     "Warm retro-groove browns, cream, mustard and orange.",
     {"282828", "ebdbb2", "3c3836", "665c54", "bdae93"},
     {"83a598", "504945", "b8bb26", "fabd2f", "fb4934",
      "83a598", "b8bb26", "fabd2f", "fb4934", "d3869b", "8ec07c", "fe8019", "ebdbb2"}},
    {"github-light", "GitHub Light", 0,
     "GitHub Primer light; familiar white and blue-grey.",
     {"ffffff", "1f2328", "f6f8fa", "d0d7de", "59636e"},
     {"0969da", "ddf4ff", "1a7f37", "9a6700", "cf222e",
      "0969da", "1a7f37", "9a6700", "cf222e", "8250df", "1b7c83", "bc4c00", "bf3989"}},
    {"catppuccin-latte", "Catppuccin Latte", 0,
     "Pastel light flavour of Catppuccin.",
     {"eff1f5", "4c4f69", "e6e9ef", "bcc0cc", "5c5f77"},
     {"8839ef", "ccd0da", "2f8a20", "df8e1d", "d20f39",
      "1e66f5", "2f8a20", "df8e1d", "d20f39", "8839ef", "179299", "fe640b", "ea76cb"}},
    {"solarized-light", "Solarized Light", 0,
     "Ink-on-cream Solarized counterpart sharing the accent set.",
     {"fdf6e3", "586e75", "eee8d5", "93a1a1", "657b83"},
     {"268bd2", "eee8d5", "6b7f00", "b58900", "dc322f",
      "268bd2", "6b7f00", "b58900", "dc322f", "6c71c4", "2aa198", "cb4b16", "d33682"}},
};
// clang-format on

constexpr std::array<ThemeColor Theme::*, 5> read_slots = {
    &Theme::background, &Theme::text, &Theme::panel, &Theme::border, &Theme::muted};
// Slots 0 to 4 are the named colors and slots 5 to 12 the series, in the order of
// ReferenceTheme::further. In catppuccin-mocha, for example, slot 0 expects the accent cba6f7 and
// slot 5 expects series_1 as 89b4fa. A list shorter than the array size would still compile and
// leave null member pointers at the end.
constexpr std::array<ThemeColor Theme::*, 13> further_slots = {
    &Theme::accent,   &Theme::highlight, &Theme::green,    &Theme::yellow,   &Theme::red,
    &Theme::series_1, &Theme::series_2,  &Theme::series_3, &Theme::series_4, &Theme::series_5,
    &Theme::series_6, &Theme::series_7,  &Theme::series_8};

// The two-digit padding keeps leading zeros: red 0, green 0x2b and blue 0x36 give "002b36", not
// "02b36". Six digits and the terminator need seven of the eight bytes, given components of at
// most 255.
std::string hex_of(ThemeColor color) {
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", color.red, color.green, color.blue);
    return text;
}

// Rewinding is needed between writing the stream and reading it, and also brings the position back
// to the first byte. The character stays an int until it has been compared with EOF, so no byte
// value can end the loop early.
std::string read_back(std::FILE* stream) {
    std::string text;
    std::rewind(stream);
    for (int c; (c = std::fgetc(stream)) != EOF;) text += static_cast<char>(c);
    return text;
}

TEST(ThemeTable, HoldsTheTwelveEntriesWithAllTheirColours) {
    // Both arrays are walked with one index, so an entry that moved to another place fails just as
    // a changed one does.
    for (int i = 0; i < 12; ++i) {
        const Theme& theme = theme_table[i];
        const ReferenceTheme& want = reference[i];
        // Adds the expected name to every failure below, since a slot number alone doesn't tell
        // which theme is wrong.
        SCOPED_TRACE(want.name);
        EXPECT_STREQ(theme.name, want.name);
        EXPECT_STREQ(theme.title, want.title);
        EXPECT_STREQ(theme.description, want.description);
        EXPECT_EQ(theme.dark, want.dark);
        // The index is applied before the member access, so slot 1 reads theme.text, which for
        // nord must give "eceff4".
        for (size_t slot = 0; slot < read_slots.size(); ++slot)
            EXPECT_EQ(hex_of(theme.*read_slots[slot]), want.read[slot]) << "read slot " << slot;
        // The same walk over the accent, status and series colors, with its own label to keep the
        // slot numbers apart.
        for (size_t slot = 0; slot < further_slots.size(); ++slot)
            EXPECT_EQ(hex_of(theme.*further_slots[slot]), want.further[slot])
                << "further slot " << slot;
    }
}

// Results are compared as pointers, so find_theme has to return the table's own entry and not a
// copy.
TEST(FindTheme, MatchesWholeNamesExactly) {
    struct Case {
        // A view carries its length, which lets a name contain a null byte.
        std::string_view name;
        const Theme* theme;
    };
    // The misses differ from real names by case, a trailing space or a cut-off end. The view of
    // six bytes holds "nord", a null and "x"; a comparison that stopped at the null would wrongly
    // find nord.
    const Case cases[] = {
        {"github-dark", &theme_table[0]},
        {"nord", &theme_table[6]},
        {"solarized-light", &theme_table[11]},
        {"Nord", nullptr},
        {"nord ", nullptr},
        {"nor", nullptr},
        {"", nullptr},
        {std::string_view("nord\0x", 6), nullptr},
        {"solarized", nullptr},
    };
    for (const Case& c : cases) {
        // The copy into a string keeps the full length, including a null byte inside the name.
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(find_theme(c.name), c.theme);
    }
}

TEST(PrintThemeList, WritesTheHeadingAndOneLinePerEntry) {
    std::FILE* stream = std::tmpfile();
    // Stops here if no temporary file could be made, since the calls below need a stream.
    ASSERT_NE(stream, nullptr);
    print_theme_list(stream);
    // The whole output is compared at once, so the heading, order, spacing and final newline all
    // count.
    EXPECT_EQ(read_back(stream), expected_theme_list);
    std::fclose(stream);
}

}  // namespace
