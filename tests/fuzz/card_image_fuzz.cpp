// The card renderer over small keys drawn from the input: every field in
// its legal range, and now and then beyond it; the same card in pieces.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "kit/card_image.hpp"
#include "kit/card_pieces.hpp"
#include "tests/fuzz/fuzz_support.hpp"
#include "tests/support/card_boxes.hpp"

namespace {

constexpr int32_t largest_side = 64;

// Mostly a value from `lowest`..`highest`, sometimes one of `beyond`.
template <size_t N>
int32_t pick(FuzzedDataProvider& input, int32_t lowest, int32_t highest,
             const int32_t (&beyond)[N]) {
    // Seven draws in eight stay inside the range; the 0 goes beyond it. Once the input is used up
    // the provider hands out lower bounds, so this draw gives 0 and the next picks the first
    // entry: an empty input makes a 0 by 0 card with radius -1 and every colour channel -1.
    if (input.ConsumeIntegralInRange<uint8_t>(0, 7) != 0) {
        return input.ConsumeIntegralInRange(lowest, highest);
    }
    return input.PickValueInArray(beyond);
}

constexpr int32_t int_min = std::numeric_limits<int32_t>::min();
constexpr int32_t int_max = std::numeric_limits<int32_t>::max();

Rgb pick_colour(FuzzedDataProvider& input) {
    static constexpr int32_t beyond[] = {-1, 256, -1000, 1000, int_min, int_max};
    // The braces fix the order of the three draws, left to right. In a function call's parentheses
    // the order would be up to the compiler, and one saved input could mean two different cards.
    return Rgb{pick(input, 0, 255, beyond), pick(input, 0, 255, beyond),
               pick(input, 0, 255, beyond)};
}

double pick_alpha(FuzzedDataProvider& input) {
    static constexpr double beyond[] = {0.0,
                                        -0.0,
                                        -0.5,
                                        1.0,
                                        1.5,
                                        std::numeric_limits<double>::denorm_min(),
                                        std::numeric_limits<double>::max(),
                                        std::numeric_limits<double>::infinity(),
                                        -std::numeric_limits<double>::infinity(),
                                        std::numeric_limits<double>::quiet_NaN()};
    // One draw in four takes a special value. The ends 0.0 and 1.0 are among them because a random
    // fraction seldom hits them exactly, and NaN because it compares false with everything and so
    // can slip through a clamp.
    if (input.ConsumeIntegralInRange<uint8_t>(0, 3) != 0) {
        return input.ConsumeFloatingPointInRange(0.0, 1.0);
    }
    return input.PickValueInArray(beyond);
}

CardKey pick_key(FuzzedDataProvider& input) {
    // The order of the draws below is the input format: moving, adding or dropping one changes the
    // card that each saved input stands for.
    CardKey key;
    // Sizes below 3 never come from a panel but still make an image.
    key.width = input.ConsumeIntegralInRange(0, largest_side);
    key.height = input.ConsumeIntegralInRange(0, largest_side);
    static constexpr int32_t odd_radius[] = {-1, -5, -64, largest_side, int_min, int_max};
    // Both sides must be drawn before this. A 37 by 23 card allows 0..11; with a side of 0 or 1
    // the range is 0..0, which the provider still accepts.
    key.radius = pick(input, 0, std::min(key.width, key.height) / 2, odd_radius);
    static constexpr int32_t odd_band[] = {-1, -8, 100, 100000, int_min, int_max};
    key.border_width = pick(input, 0, 4, odd_band);
    key.shadow_offset_y = input.ConsumeIntegralInRange(-20, 20);
    key.shadow_blur = input.ConsumeIntegralInRange(-20, 20);
    key.shadow_alpha = pick_alpha(input);
    key.top = pick_colour(input);
    key.bottom = pick_colour(input);
    key.border = pick_colour(input);
    key.backdrop = pick_colour(input);
    return key;
}

bool in_byte_range(const Rgb& c) {
    auto fits = [](int v) { return v >= 0 && v <= 255; };
    return fits(c.red) && fits(c.green) && fits(c.blue);
}

void check_size(const CardKey& key, const CardPixels& image) {
    int32_t margin = card_margin(key);
    if (image.width != key.width + 2 * margin || image.height != key.height + 2 * margin) {
        finding("the image size is not the card plus its margin");
    }
    // Later checks index the pixels by row times width, so this count has to hold before they run.
    // The cast makes the product a size_t one.
    if (image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
        finding("the pixel count does not match the image size");
    }
}

// The image laid over the backdrop is the opaque variant up to rounding:
// both are cov * C + (1 - cov) * (1 - sa) * backdrop, each with at most
// one unit of rounding error.
void check_composition(const CardKey& key, const CardPixels& image, const CardPixels& opaque) {
    for (size_t p = 0; p < image.pixels.size(); ++p) {
        uint32_t pixel = image.pixels[p];
        double alpha = (pixel >> 24) / 255.0;
        const int backdrop[] = {key.backdrop.red, key.backdrop.green, key.backdrop.blue};
        for (int channel = 0; channel < 3; ++channel) {
            int shift = 16 - 8 * channel;
            // Channels are not premultiplied. For the pixel (187, 113, 120, 129) over a backdrop
            // red of 13, red is 113 * 0.733 + 13 * 0.267 = 86.3, against 86 in the opaque variant.
            double laid = (pixel >> shift & 0xFF) * alpha + backdrop[channel] * (1.0 - alpha);
            double flat = opaque.pixels[p] >> shift & 0xFF;
            if (std::abs(laid - flat) > 2.0) finding("image and opaque variant disagree");
        }
    }
}

// The pieces laid one over the other leave the image's pixels, and their
// visible box is the image's.
void check_pieces(const CardKey& key, const CardPixels& image) {
    const std::vector<CardPiece> pieces = card_pieces(key);
    // Starts fully transparent, so a pixel that no piece covers must be 0 in the image too.
    std::vector<uint32_t> laid(image.pixels.size(), 0);
    for (const CardPiece& piece : pieces) {
        for (int r = 0; r < piece.box.height; ++r) {
            for (int c = 0; c < piece.box.width; ++c) {
                // A piece stores only what does not repeat: one pixel, one row, one pixel for each
                // row, or the full block. In a piece 5 wide, r = 2 and c = 3 read entry 0, 3, 2 or
                // 13.
                const size_t k = piece.fill == PieceFill::solid     ? 0
                                 : piece.fill == PieceFill::rows    ? c
                                 : piece.fill == PieceFill::columns ? r
                                                                    : r * piece.box.width + c;
                // Pixels are replaced, not blended, so where pieces overlap the later one wins and
                // their order counts. Boxes are in image coordinates, margin included.
                laid[static_cast<size_t>(piece.box.y + r) * image.width + piece.box.x + c] =
                    piece.pixels[k];
            }
        }
    }
    if (laid != image.pixels) finding("the pieces leave other pixels than the image");
    if (!(visible_box_of(pieces) == visible_box(image)))
        finding("the pieces' visible box is not the image's");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    CardKey key = pick_key(input);

    CardPixels image = render_card_image(key);
    check_size(key, image);
    check_pieces(key, image);
    if (render_card_image(key, CardInterior::computed).pixels != image.pixels) {
        finding("the interior shortcut changed an image pixel");
    }
    CardPixels opaque = render_card_opaque(key);
    check_size(key, opaque);
    if (render_card_opaque(key, CardInterior::computed).pixels != opaque.pixels) {
        finding("the interior shortcut changed an opaque pixel");
    }

    // A pixel keeps only the low byte of a channel: a backdrop of 256 is stored as 0, while the
    // composition check would reckon with 256. Odd radii, bands and alphas still go through it.
    bool legal_colours = in_byte_range(key.top) && in_byte_range(key.bottom) &&
                         in_byte_range(key.border) && in_byte_range(key.backdrop);
    if (legal_colours) check_composition(key, image, opaque);
    return 0;
}
