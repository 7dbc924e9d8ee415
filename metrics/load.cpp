#include "metrics/load.hpp"

#include <istream>
#include <streambuf>

#include "metrics/saturating.hpp"

namespace {

// A file's bytes as the source of an input stream, so that they are read
// with the stream's own rules for numbers.
class TextSource : public std::streambuf {
  public:
    explicit TextSource(std::string& text) {
        setg(text.data(), text.data(), text.data() + text.size());
    }
};

}  // namespace

void refresh_load(LoadFigures& figures, LoadFiles& files, const char* loadavg_path,
                  const char* uptime_path) {
    // Formatted input stores 0 on a malformed number and leaves the target
    // alone at the end of the stream; the chain stops at the first failure.
    if (read_file(files.loadavg, loadavg_path) != FileRead::not_opened) {
        TextSource source(files.loadavg.text);
        std::istream loadavg(&source);
        if (loadavg >> figures.load1 && loadavg >> figures.load5) loadavg >> figures.load15;
    }
    if (read_file(files.uptime, uptime_path) != FileRead::not_opened) {
        TextSource source(files.uptime.text);
        std::istream uptime(&source);
        double seconds = 0.0;
        if (uptime >> seconds) figures.uptime_seconds = saturating_truncate<int32_t>(seconds);
    }
}

void refresh_load(LoadFigures& figures, const char* loadavg_path, const char* uptime_path) {
    LoadFiles once;
    refresh_load(figures, once, loadavg_path, uptime_path);
}

bool load_figures_blank(const LoadFigures& figures) {
    return figures.load1 == 0.0 && figures.load5 == 0.0 && figures.load15 == 0.0 &&
           figures.uptime_seconds == 0;
}
