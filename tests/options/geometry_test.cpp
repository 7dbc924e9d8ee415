/*
 * Checks the parsing of window geometry text of the form WIDTHxHEIGHT+X+Y, where parts may be left
 * out. One table compares whole parsed Geometry values, and one list holds texts that must give
 * nullopt.
 */
#include "options/geometry.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(ParseGeometry, TakesEveryPartOrAnyOfThem) {
    struct Case {
        std::string text;
        Geometry geometry;
    };
    // The last two values record a minus sign before x and y, and the offsets themselves stay
    // non-negative. That is how -0 remains distinct from +0: 400x300-0-0 gives offsets 0, 0 with
    // both flags true. Leading zeros are decimal, so 08 is 8.
    const std::vector<Case> cases = {
        {"300x200+10+20", {300, 200, 10, 20, false, false}},
        {"=300x200+10+20", {300, 200, 10, 20, false, false}},
        {"400x300-0-0", {400, 300, 0, 0, true, true}},
        {"400X300-5+7", {400, 300, 5, 7, true, false}},
        {"+5-7", {std::nullopt, std::nullopt, 5, 7, false, true}},
        {"-3", {std::nullopt, std::nullopt, 3, std::nullopt, true, false}},
        {"300", {300, std::nullopt, std::nullopt, std::nullopt, false, false}},
        {"x200", {std::nullopt, 200, std::nullopt, std::nullopt, false, false}},
        {"640x480", {640, 480, std::nullopt, std::nullopt, false, false}},
        {"32767x1+32767+0", {32767, 1, 32767, 0, false, false}},
        {"007x08", {7, 8, std::nullopt, std::nullopt, false, false}},
    };
    for (const Case& c : cases) {
        std::optional<Geometry> parsed = parse_geometry(c.text);
        // Must be an ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.geometry) << c.text;
    }
}

TEST(ParseGeometry, RefusesWhatIsNoGeometry) {
    // Sizes must be from 1 to 32767, while an offset may be 0. 32768 is refused in either place,
    // and the twenty-digit width must be refused rather than wrap into range.
    for (const char* text : {"",
                             "=",
                             "x",
                             "300x",
                             "300x200+",
                             "300x200+10+",
                             "300x200+10+20+30",
                             "0x200",
                             "300x0",
                             "300x200+-10+20",
                             "300x200++10",
                             "+-5",
                             " 300x200",
                             "300x200 ",
                             "300y200",
                             "32768x10",
                             "10x10+32768+0",
                             "99999999999999999999x1",
                             "300x200+10-",
                             "1.5x2",
                             "x",
                             "X"}) {
        // The brackets make leading and trailing spaces visible in a failure message.
        EXPECT_EQ(parse_geometry(text), std::nullopt) << "[" << text << "]";
    }
}

}  // namespace
