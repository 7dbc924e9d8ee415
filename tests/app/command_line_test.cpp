#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/options/expected_theme_list.hpp"
#include "tests/support/process.hpp"

namespace {

struct ExitCase {
    std::vector<std::string> arguments;
    EnvChanges env;
    int status;
    std::string out;
    std::string err;
};

// Every run goes without DISPLAY: status 1 shows the program went on to
// open the display, any other status that it ended before.
TEST(CommandLine, OptionsEndTheProgramBeforeTheDisplayIsOpened) {
    const std::string list = expected_theme_list;
    const std::string invalid = "error: invalid --render-mode '";
    const std::string want = "' (want immediate|dirty|retained)\n";
    const std::vector<ExitCase> cases = {
        {{"--theme"}, {}, 0, list, ""},
        {{"--theme", "--render-mode=dirty"}, {}, 0, list, ""},
        {{"--theme"}, {{"PANELKIT_THEME", "bogus"}}, 0, list, ""},
        {{"--theme=Nord"}, {}, 2, "", "error: unknown theme 'Nord'\n" + list},
        {{"--theme="}, {}, 2, "", "error: unknown theme ''\n" + list},
        {{"--theme=nord", "--theme", ""}, {}, 2, "", "error: unknown theme ''\n" + list},
        {{}, {{"PANELKIT_THEME", "bogus"}}, 2, "", "error: unknown theme 'bogus'\n" + list},
        {{"--render-mode"}, {}, 2, "", "error: --render-mode needs immediate|dirty|retained\n"},
        {{"--render-mode=Dirty"}, {}, 2, "", invalid + "Dirty" + want},
        // The render-mode error wins over any theme error.
        {{"--theme=bogus", "--render-mode="}, {}, 2, "", invalid + want},
        {{"--render-mode", "--theme=nord"}, {}, 2, "", invalid + "--theme=nord" + want},
        {{"--render-mode=dirty", "--prerender", "--theme=nord"}, {}, 1, "", ""},
        {{"--theme", ""}, {{"PANELKIT_THEME", "bogus"}}, 1, "", ""},
        {{}, {{"PANELKIT_THEME", ""}, {"PANELKIT_RENDER_MODE", "fast"}}, 1, "", ""},
        {{"stray", "--unknown", "-x"}, {}, 1, "", ""},
    };
    for (const ExitCase& c : cases) {
        std::string trace = "arguments:";
        for (const std::string& argument : c.arguments) trace += " [" + argument + "]";
        SCOPED_TRACE(trace);
        EnvChanges env = c.env;
        env.emplace_back("DISPLAY", std::nullopt);
        for (const char* name : {"PANELKIT_THEME", "PANELKIT_RENDER_MODE"}) {
            bool given = false;
            for (const auto& change : c.env) given |= change.first == name;
            if (!given) env.emplace_back(name, std::nullopt);
        }
        RunResult result = run_dashboard(c.arguments, env);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
    }
}

TEST(CommandLine, AThemeListThatCannotBeWrittenIsAnError) {
    EnvChanges env{{"DISPLAY", std::nullopt}, {"PANELKIT_THEME", std::nullopt}};
    RunResult result =
        run_dashboard({"--theme"}, env, std::chrono::seconds(10), ChildSetup{{}, "/dev/full"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "error: cannot write the theme list\n");
}

}  // namespace
