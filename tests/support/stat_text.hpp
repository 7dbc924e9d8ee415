#pragma once

#include <string>

// /proc/stat with the aggregate line and `processors` processor lines, each
// `busy` ticks busy and 1000 idle.
inline std::string stat_text(int processors, long busy) {
    std::string text = "cpu  " + std::to_string(busy * processors) + " 0 0 " +
                       std::to_string(1000 * processors) + "\n";
    for (int i = 0; i < processors; ++i)
        text += "cpu" + std::to_string(i) + " " + std::to_string(busy) + " 0 0 1000\n";
    return text + "intr 0\nctxt 0\n";
}
