/*
 * Holds the help text and prints it, the version or another text, with a check that the output was
 * written. print_usage and print_version ignore write errors themselves. print_all is the wrapper
 * that notices them: it takes such a printing function, runs it and looks at the stream
 * afterwards, as select_theme does for the theme list.
 */
#include "options/usage.hpp"

namespace {

constexpr char usage[] =
    "Usage: cpu-dashboard [OPTION]...\n"
    "A CPU monitoring dashboard for the X Window System.\n"
    "\n"
    "  --theme NAME, --theme=NAME  draw in the colour theme NAME\n"
    "  --theme                     list the themes and exit\n"
    "  --render-mode MODE          immediate, dirty or retained (the default);\n"
    "  --render-mode=MODE            prerender and --prerender are retained too\n"
    "  --contrast high|normal      high: readable colours; normal: the usual\n"
    "  -display NAME               the X display (also --display; else DISPLAY)\n"
    "  -geometry WxH+X+Y           size and place; -X, -Y count from the far edges\n"
    "  -name NAME                  the name in WM_CLASS and of the resources; title\n"
    "  -title NAME                 the window's and the icon's title\n"
    "  -iconic                     start iconified\n"
    "  -xrm 'RESOURCE: VALUE'      a resource line, as many as needed\n"
    "  -update SECONDS             sample after SECONDS quiet, at most 2x (0.1-3600)\n"
    "  --help, --version           print this help or the version and exit\n"
    "\n"
    "Environment: PANELKIT_THEME, PANELKIT_RENDER_MODE, PANELKIT_ROUNDED=off,\n"
    "  PANELKIT_NO_CACHE=on, PANELKIT_SCALE (1 to 4), PANELKIT_CONTRAST=high,\n"
    "  PANELKIT_KINDS=on. Resources, as cpu-dashboard.theme or CpuDashboard*theme\n"
    "  (xrdb or -xrm): theme, renderMode, rounded, noCache, iconic (true|false),\n"
    "  scale, contrast, kinds (true|false), geometry, title, update.\n"
    "The command line wins over the environment, the environment over resources.\n"
    "Keys: Escape or q quits; k, as --kinds, time by kind; button 1 on badge: load.\n";

}  // namespace

void print_usage(std::FILE* stream) {
    std::fputs(usage, stream);
}

void print_version(std::FILE* stream) {
    // The three pieces are joined at compile time, so DASHBOARD_VERSION must be a string literal.
    std::fputs("cpu-dashboard " DASHBOARD_VERSION "\n", stream);
}

bool print_all(void (*print)(std::FILE*), std::FILE* out, std::FILE* err, const char* what) {
    print(out);
    // Output may sit in the stream's buffer, so a full disk can show up only at the flush. The
    // error flag also catches a write that failed earlier, while `print` was running, even if this
    // last flush succeeds.
    if (std::fflush(out) == 0 && !std::ferror(out)) return true;
    // For example, "theme list" gives "error: cannot write the theme list".
    std::fprintf(err, "error: cannot write the %s\n", what);
    return false;
}
