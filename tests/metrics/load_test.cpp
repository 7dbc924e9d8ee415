/*
 * Checks a reader that fills load figures from two text files, one with three load numbers and one
 * with an uptime. The table and raw-text tests start from the same preset figures, run the reader
 * and compare field by field, so a field that should stay untouched shows its preset value. The
 * reader is called with two paths, with no paths, and with a LoadFiles object kept across
 * successive calls. For odd number formats the expected result is computed by a second reading
 * through std::istringstream.
 */
#include "metrics/load.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>

#include "metrics/saturating.hpp"
#include "tests/support/temp_file.hpp"

namespace {

// Returns a temporary string, so a c_str() taken from it in a call's argument list is valid until
// that call returns and must not be stored.
std::string fixture(const std::string& name) {
    return std::string(TEST_FIXTURES) + "/load/" + name;
}

// Figures the reader must leave alone wherever it reads nothing.
constexpr LoadFigures before{7.5, 8.25, 9.125, 4242};

// Both file names are relative to the load fixture folder; expected repeats the preset figure for
// a field the reader must not touch.
struct ReadCase {
    const char* name;
    const char* loadavg;
    const char* uptime;
    LoadFigures expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadCase.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.loadavg << " + " << c.uptime;
}

class RefreshLoad : public testing::TestWithParam<ReadCase> {};

TEST_P(RefreshLoad, WritesExactlyTheFieldsItRead) {
    const ReadCase& c = GetParam();
    LoadFigures figures = before;
    refresh_load(figures, fixture(c.loadavg).c_str(), fixture(c.uptime).c_str());
    EXPECT_DOUBLE_EQ(figures.load1, c.expected.load1);
    EXPECT_DOUBLE_EQ(figures.load5, c.expected.load5);
    EXPECT_DOUBLE_EQ(figures.load15, c.expected.load15);
    EXPECT_EQ(figures.uptime_seconds, c.expected.uptime_seconds);
}

// A field that holds no number becomes 0.0 and ends the reading of that line: with a bad second
// field the result is 0.52, 0.0 and the preset 9.125. A line that simply ends leaves the next
// field preset instead, and a bad uptime leaves 4242 rather than 0.
INSTANTIATE_TEST_SUITE_P(
    Files, RefreshLoad,
    testing::Values(
        ReadCase{"kernel_lines", "loadavg", "uptime", {0.52, 0.58, 0.59, 224460}},
        ReadCase{"both_missing", "missing", "missing", before},
        ReadCase{"loadavg_missing", "missing", "uptime", {7.5, 8.25, 9.125, 224460}},
        ReadCase{"uptime_missing", "loadavg", "missing", {0.52, 0.58, 0.59, 4242}},
        ReadCase{"first_field_not_a_number",
                 "loadavg_first_not_number",
                 "uptime",
                 {0.0, 8.25, 9.125, 224460}},
        ReadCase{"second_field_not_a_number",
                 "loadavg_second_not_number",
                 "uptime",
                 {0.52, 0.0, 9.125, 224460}},
        ReadCase{"line_ends_after_two_numbers",
                 "loadavg_two_numbers",
                 "uptime",
                 {0.52, 0.58, 9.125, 224460}},
        ReadCase{"empty_files", "empty", "empty", before},
        ReadCase{"uptime_not_a_number", "loadavg", "uptime_not_number", {0.52, 0.58, 0.59, 4242}},
        ReadCase{"uptime_beyond_int32_is_held_at_its_limit",
                 "loadavg",
                 "uptime_beyond_int32",
                 {0.52, 0.58, 0.59, 2147483647}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(RefreshLoad, ReadsTheRealProcFilesWithoutDefaults) {
    // Negative starting values make a field that was not read fail its check, since neither a load
    // nor an uptime is below zero.
    LoadFigures figures{-1.0, -1.0, -1.0, -1};
    refresh_load(figures);
    EXPECT_GE(figures.load1, 0.0);
    EXPECT_GE(figures.load5, 0.0);
    EXPECT_GE(figures.load15, 0.0);
    EXPECT_GE(figures.uptime_seconds, 0);
}

// Files kept open between readings: a new load line written in place and a
// replaced uptime are read, a removed load file leaves its figures alone.
TEST(RefreshLoad, FilesKeptOpenFollowTheirPaths) {
    TempFile loadavg("0.52 0.58 0.59 1/234 5678\n");
    TempFile uptime("100.5 200.25\n");
    LoadFiles files;
    LoadFigures figures = before;
    refresh_load(figures, files, loadavg.path(), uptime.path());
    EXPECT_EQ(figures.load15, 0.59);
    EXPECT_EQ(figures.uptime_seconds, 100);

    // With just two numbers on the line, load15 must keep 0.59 from the previous reading.
    loadavg.rewrite("1.5 2.5\n");
    TempFile new_uptime("7.9 1\n");
    // The rename puts a different file at the uptime path; a descriptor kept from the first
    // reading would still give 100 instead of 7.
    ASSERT_EQ(std::rename(new_uptime.path(), uptime.path()), 0);
    refresh_load(figures, files, loadavg.path(), uptime.path());
    EXPECT_EQ(figures.load1, 1.5);
    EXPECT_EQ(figures.load5, 2.5);
    EXPECT_EQ(figures.load15, 0.59);
    EXPECT_EQ(figures.uptime_seconds, 7);

    ASSERT_EQ(unlink(loadavg.path()), 0);
    uptime.rewrite("8.1 1\n");
    refresh_load(figures, files, loadavg.path(), uptime.path());
    EXPECT_EQ(figures.load1, 1.5);
    EXPECT_EQ(figures.uptime_seconds, 8);
}

// What formatted stream input makes of a text, read as the reader reads
// both files; the reader must store exactly the same bits (a zero's sign and
// the largest double an overflow gives included) and leave the same fields.
LoadFigures read_by_stream(const std::string& text) {
    LoadFigures figures = before;
    std::istringstream loadavg(text);
    // A failed numeric extraction stores zero and stops the chain; on blank text no extraction
    // starts, so the presets stay.
    if (loadavg >> figures.load1 && loadavg >> figures.load5) loadavg >> figures.load15;
    std::istringstream uptime(text);
    // Reading into a local keeps the preset uptime on failure, where the loads above take the
    // zero.
    double seconds = 0.0;
    if (uptime >> seconds) figures.uptime_seconds = saturating_truncate<int32_t>(seconds);
    return figures;
}

// Comparing bit patterns tells -0.0 from 0.0, which == treats as equal.
uint64_t bits(double value) {
    return std::bit_cast<uint64_t>(value);
}

TEST(RefreshLoad, ReadsNumbersExactlyAsFormattedStreamInput) {
    using namespace std::string_literals;
    // The s suffix keeps the text after an embedded zero byte. The literal before "8 9" is split
    // off because its last hex escape would otherwise take in the 8.
    const std::string texts[] = {
        "0.52 0.58 0.59 1/234 5678\n",
        "  \t\v\f\r\n1.5\n2.5\r3.5",
        "+1.25 -0 -0.0e7",
        ".5 5. 00012.50e-1",
        ". 1 2",
        "- 1 2",
        "+ 1 2",
        "+-1 2 3",
        "1e 2 3",
        "1e+ 2 3",
        "1E5 1e-3 2E+2",
        "e5 1 2",
        "1.2.3 4",
        "1e5.5 6",
        "1e+-5 6",
        "0x10 2 3",
        "inf 2 3",
        "nan 2 3",
        "1e400 2 3",
        "-1e400 2 3",
        "1e-400 4.9e-324 2.4703282292062327e-324",
        "2.2250738585072011e-308 1.7976931348623157e308 1.7976931348623159e308",
        "3e9 2 3",
        "-3e9",
        std::string(400, '9') + " " + "0." + std::string(400, '0') + "1 " +
            "123456789012345678901234567890e-10",
        "0.1000000000000000055511151231257827021181583404541015625 "
        "9007199254740993 0.3",
        "1,5 2 3",
        "4 5\0 6"s,
        "\0 1 2"s,
        "7\xe2\x80\x83"
        "8 9",
        "1 2 3x",
        "",
        " \n ",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        TempFile file(text);
        LoadFigures figures = before;
        // The same file serves as both inputs, so one text tests load and uptime parsing: 3e9
        // gives a load of 3000000000.0 and an uptime held at 2147483647.
        refresh_load(figures, file.path(), file.path());
        const LoadFigures expected = read_by_stream(text);
        EXPECT_EQ(bits(figures.load1), bits(expected.load1)) << figures.load1;
        EXPECT_EQ(bits(figures.load5), bits(expected.load5)) << figures.load5;
        EXPECT_EQ(bits(figures.load15), bits(expected.load15)) << figures.load15;
        EXPECT_EQ(figures.uptime_seconds, expected.uptime_seconds);
    }
}

TEST(LoadFiguresBlank, OnlyAllZeroIsBlank) {
    EXPECT_TRUE(load_figures_blank(LoadFigures{}));
    EXPECT_FALSE(load_figures_blank(LoadFigures{0.0, 0.0, 0.0, 1}));
    EXPECT_FALSE(load_figures_blank(LoadFigures{0.0, 0.0, 0.01, 0}));
    EXPECT_FALSE(load_figures_blank(LoadFigures{0.01, 0.0, 0.0, 0}));
    EXPECT_FALSE(load_figures_blank(sample_load_figures));
}

}  // namespace
