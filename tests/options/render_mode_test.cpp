/*
 * Checks how the command line and the PANELKIT_RENDER_MODE variable settle the process-wide render
 * mode. The parser tests hand parse_render_options an argument vector, then look at the leftover
 * arguments, the error text or the mode that render_mode() refers to. That mode is shared by the
 * whole process, so the first test gives it a known value before each parse. The reading of the
 * variable cannot be repeated within one process, so the last test observes it through the exit
 * codes of child processes.
 */
#include "options/render_mode.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/argument_vector.hpp"

namespace {

// Lets a failed comparison print words instead of numbers. A value outside the three enumerators
// gives "?", which matches none of the expected names.
const char* mode_name(RenderMode mode) {
    switch (mode) {
        case RenderMode::immediate:
            return "immediate";
        case RenderMode::dirty:
            return "dirty";
        case RenderMode::retained:
            return "retained";
    }
    return "?";
}

// Brackets keep an empty argument visible: {"--render-mode", ""} becomes "arguments:
// [--render-mode] []".
std::string trace_of(const std::vector<std::string>& arguments) {
    std::string trace = "arguments:";
    for (const std::string& argument : arguments) trace += " [" + argument + "]";
    return trace;
}

struct ParseCase {
    std::vector<std::string> arguments;
    std::optional<RenderMode> mode;      // nullopt: the mode is left alone
    std::vector<std::string> remaining;  // after the program name
};

TEST(ParseRenderOptions, AppliesTheOptionsInOrderAndKeepsTheRest) {
    using enum RenderMode;
    // Options apply from left to right, so dirty followed by --prerender ends as retained. A
    // --theme in front does not swallow the next argument: it is kept, and the --render-mode=dirty
    // behind it still takes effect.
    const std::vector<ParseCase> cases = {
        {{}, std::nullopt, {}},
        {{"--prerender"}, retained, {}},
        {{"--render-mode", "prerender"}, retained, {}},
        {{"--render-mode=prerender"}, retained, {}},
        {{"--render-mode", "retained"}, retained, {}},
        {{"--render-mode=immediate"}, immediate, {}},
        {{"--render-mode", "dirty"}, dirty, {}},
        {{"--render-mode", "dirty", "--prerender"}, retained, {}},
        {{"--prerender", "--render-mode=immediate"}, immediate, {}},
        {{"--theme", "--render-mode=dirty"}, dirty, {"--theme"}},
        {{"a", "--render-mode", "immediate", "b", "--x", "--theme=nord"},
         immediate,
         {"a", "b", "--x", "--theme=nord"}},
        // Only the exact spellings are options.
        {{"--render-modes", "--prerender=1", "-render-mode", "dirty", "--RENDER-MODE=dirty"},
         std::nullopt,
         {"--render-modes", "--prerender=1", "-render-mode", "dirty", "--RENDER-MODE=dirty"}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(trace_of(c.arguments));
        // Start from a mode the case does not expect, so a change shows.
        RenderMode before = c.mode == immediate ? dirty : immediate;
        // The call returns a reference, so this overwrites the shared mode. A nullopt case starts
        // from immediate and must still find it afterwards; a case expecting immediate starts from
        // dirty.
        render_mode() = before;
        Argv argv(c.arguments);
        // The old entry must be gone after the call, which shows that the parser replaces the list
        // and does not append to it.
        std::vector<std::string> remaining{"left over"};
        std::string error;
        ASSERT_TRUE(parse_render_options(argv.argc(), argv.argv(), remaining, error)) << error;
        std::vector<std::string> want{"cpu-dashboard"};
        want.insert(want.end(), c.remaining.begin(), c.remaining.end());
        EXPECT_EQ(remaining, want);
        EXPECT_STREQ(mode_name(render_mode()), mode_name(c.mode.value_or(before)));
    }
}

TEST(ParseRenderOptions, FailsAtTheFirstBadOption) {
    const std::string invalid = "invalid --render-mode '";
    const std::string want = "' (want immediate|dirty|retained)";
    // The argument after a bare --render-mode is its value even when it looks like an option,
    // hence the complaint about '--theme=nord'. With fast and slow both wrong, the message names
    // fast.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--render-mode"}, "--render-mode needs immediate|dirty|retained"},
        {{"--render-mode="}, invalid + want},
        {{"--render-mode", ""}, invalid + want},
        {{"--render-mode=Dirty"}, invalid + "Dirty" + want},
        {{"--render-mode", "--theme=nord"}, invalid + "--theme=nord" + want},
        {{"--render-mode=dirty ", "--render-mode"}, invalid + "dirty " + want},
        {{"--prerender", "--render-mode=fast", "--render-mode=slow"}, invalid + "fast" + want},
    };
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(trace_of(arguments));
        Argv argv(arguments);
        std::vector<std::string> remaining;
        std::string error;
        EXPECT_FALSE(parse_render_options(argv.argc(), argv.argv(), remaining, error));
        EXPECT_EQ(error, message);
    }
}

TEST(ParseRenderOptions, EmptyArgumentVectorLeavesNothing) {
    // With a count of 0 there is not even a program name to keep, so the list must come back
    // empty.
    char* argv[] = {nullptr};
    std::vector<std::string> remaining{"left over"};
    std::string error;
    EXPECT_TRUE(parse_render_options(0, argv, remaining, error));
    EXPECT_TRUE(remaining.empty());
}

TEST(RenderModeNames, OnlyTheFourExactWordsNameAMode) {
    struct Case {
        const char* value;
        RenderMode mode;
    };
    // Null, empty and unknown values all fall back to retained, and the match is exact in case,
    // blanks and length. prerender is a second word for retained.
    const std::vector<Case> cases = {
        {nullptr, RenderMode::retained},      {"", RenderMode::retained},
        {"immediate", RenderMode::immediate}, {"dirty", RenderMode::dirty},
        {"retained", RenderMode::retained},   {"prerender", RenderMode::retained},
        {"fast", RenderMode::retained},       {"Immediate", RenderMode::retained},
        {"dirty ", RenderMode::retained},     {"immediately", RenderMode::retained},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        EXPECT_STREQ(mode_name(render_mode_from_environment(c.value)), mode_name(c.mode));
    }
    // The fallback above hides whether a word was recognized. render_mode_named tells them apart:
    // nullopt for an unknown word, a mode for a known one.
    EXPECT_EQ(render_mode_named("Dirty"), std::nullopt);
    EXPECT_EQ(render_mode_named("prerender"), RenderMode::retained);
}

// The process-wide mode is settled once per process, so each case runs in a
// freshly started copy of this test program and reports the mode as its
// exit code.
int mode_in_child_process(const char* variable, std::vector<std::string> arguments,
                          const char* variable_after) {
    // The variable has to be in place before anything here touches the mode, because a later
    // change is not picked up.
    if (variable)
        setenv("PANELKIT_RENDER_MODE", variable, 1);
    else
        unsetenv("PANELKIT_RENDER_MODE");
    Argv argv(std::move(arguments));
    std::vector<std::string> remaining;
    std::string error;
    // A rejected command line ends the child with 100 instead of a mode, so the parent's exit code
    // check reports it.
    if (!parse_render_options(argv.argc(), argv.argv(), remaining, error)) return 100;
    // This call makes sure the mode is settled before the variable changes; without it the second
    // value could be the first one read.
    render_mode();
    if (variable_after) setenv("PANELKIT_RENDER_MODE", variable_after, 1);
    return static_cast<int>(render_mode());
}

TEST(RenderModeDeathTest, EnvironmentIsReadOnceAndOptionsOverrideIt) {
    // The threadsafe style starts the test program anew for each death test. A plain fork would
    // inherit a mode that earlier tests in this process had already settled.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* variable;
        std::vector<std::string> arguments;
        const char* variable_after;
        RenderMode mode;
    };
    const std::vector<Case> cases = {
        {nullptr, {}, nullptr, RenderMode::retained},
        {"immediate", {}, nullptr, RenderMode::immediate},
        {"dirty", {"--theme=nord"}, nullptr, RenderMode::dirty},
        {"fast", {}, nullptr, RenderMode::retained},
        {"immediate", {"--render-mode", "dirty"}, nullptr, RenderMode::dirty},
        {"dirty", {"--prerender"}, nullptr, RenderMode::retained},
        // A change of the variable after the first use is never seen.
        {"dirty", {}, "immediate", RenderMode::dirty},
        {nullptr, {"--render-mode=immediate"}, "dirty", RenderMode::immediate},
    };
    // The statement inside EXPECT_EXIT runs in the child, so its setenv calls do not reach this
    // process or the next case. The empty pattern accepts whatever the child writes to stderr.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("PANELKIT_RENDER_MODE=") + (c.variable ? c.variable : "(unset)"));
        EXPECT_EXIT(std::exit(mode_in_child_process(c.variable, c.arguments, c.variable_after)),
                    testing::ExitedWithCode(static_cast<int>(c.mode)), "");
    }
}

}  // namespace
