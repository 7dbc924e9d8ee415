#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The program's icon: a half-circle gauge with green, amber and red bands
// and a needle, on a light rounded square framed in the default look's
// outline colour. Each size has a drawing of its own whose straight edges,
// the bands' flat ends and, at the small sizes, the needle and its hub lie
// on whole pixels; the 32-pixel one is data/cpu-dashboard.svg, which
// desktops scale for the larger sizes. The window manager gets the 16- and
// 32-pixel pictures, and the installed PNG icons are these pictures too.
inline constexpr std::array<int, 4> icon_sizes{16, 24, 32, 48};

// size x size ARGB pixels, row-major, colour not premultiplied; empty for a
// size that is not in icon_sizes.
std::vector<uint32_t> render_icon(int size);
