#include "options/unknown_arguments.hpp"

#include <algorithm>

void report_unknown_arguments(const std::vector<std::string>& arguments, std::FILE* err) {
    for (auto argument = arguments.begin(); argument != arguments.end(); ++argument) {
        if (std::find(arguments.begin(), argument, *argument) != argument) continue;
        // A lone "-" is a word, as for most programs that read files.
        const bool option = argument->size() > 1 && argument->front() == '-';
        std::fprintf(err, "cpu-dashboard: ignoring %s '%s'\n",
                     option ? "unknown option" : "argument", argument->c_str());
    }
}
