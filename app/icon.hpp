#pragma once

#include <cstdint>
#include <vector>

// The program's icon: a half-circle gauge with green, amber and red bands
// and a needle, on a light rounded square framed in the default look's
// outline colour. data/cpu-dashboard.svg draws the same picture with the
// same numbers on a 32-unit square; this is it in pixels, for the window
// manager. size x size ARGB words, row-major, colour not premultiplied.
std::vector<uint32_t> render_icon(int size);
