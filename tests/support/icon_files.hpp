#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Pictures read back through ImageMagick: the PNG icons the build writes,
// and whatever else a shell pipeline turns into 8-bit RGBA.

// The ARGB pixels (colour not premultiplied) of the RGBA bytes that `command`
// writes to its standard output; empty when it writes none.
inline std::vector<uint32_t> argb_from_command(const std::string& command) {
    std::vector<uint32_t> pixels;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return pixels;
    unsigned char rgba[4];
    while (std::fread(rgba, 1, 4, pipe) == 4) {
        pixels.push_back(static_cast<uint32_t>(rgba[3]) << 24 |
                         static_cast<uint32_t>(rgba[0]) << 16 |
                         static_cast<uint32_t>(rgba[1]) << 8 | rgba[2]);
    }
    pclose(pipe);
    return pixels;
}

// The PNG icon of `size` pixels as the build wrote it for installing.
inline std::string icon_png_path(int size) {
    std::string side = std::to_string(size);
    return DASHBOARD_ICONS "/" + side + "x" + side + "/apps/cpu-dashboard.png";
}

inline std::vector<uint32_t> read_icon_png(int size) {
    return argb_from_command("convert '" + icon_png_path(size) + "' -depth 8 rgba:-");
}
