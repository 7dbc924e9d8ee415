/*
 * Checks the --kinds option and its variable's wording.
 */
#include "options/time_by_kind.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(TimeByKindOption, IsTakenOutWhereverItStandsButNotAsTheProgramName) {
    // The first --kinds stands in the program name's place and stays; --kindsx is a different
    // word.
    std::vector<std::string> arguments{"--kinds", "--theme", "nord", "--kinds", "--kindsx"};
    EXPECT_TRUE(take_kinds_option(arguments));
    EXPECT_EQ(arguments, (std::vector<std::string>{"--kinds", "--theme", "nord", "--kindsx"}));
    // The first call removed the option, so a second finds none.
    EXPECT_FALSE(take_kinds_option(arguments));
    std::vector<std::string> none;
    EXPECT_FALSE(take_kinds_option(none));
}

TEST(TimeByKindOption, TheVariableAsksForItWithTheWordsOfABoolean) {
    for (const char* yes : {"on", "true", "yes", "1"}) EXPECT_TRUE(kinds_from_environment(yes));
    // No trimming: "On " is refused.
    for (const char* no : {"off", "", "On ", "2"}) EXPECT_FALSE(kinds_from_environment(no)) << no;
    EXPECT_FALSE(kinds_from_environment(nullptr));
}
