/*
 * Turns lightness into ink dots, by plain threshold or by error diffusion. In Auto mode
 * looks_like_photograph makes that choice for the whole image.
 */
#include "libimage2/dots.h"

namespace nt::logo {

bool looks_like_photograph(const GrayImage& image) {
    size_t middle = 0;
    // Of 100 pixels, 13 middle greys make a photograph (104 > 100) and 12 do not.
    for (uint8_t v : image.luma) middle += v >= 64 && v < 192;
    return middle * 8 > image.luma.size();
}

DotImage to_dots(const GrayImage& image, Dithering dithering, int threshold) {
    const bool dither = dithering == Dithering::On || (dithering == Dithering::Auto && looks_like_photograph(image));
    const int w = image.width;
    DotImage out{w, image.height, std::vector<uint8_t>(image.luma.size())};
    // Errors carried to this row and the next, in sixteenths.
    std::vector<int> here(static_cast<size_t>(w) + 2), next(static_cast<size_t>(w) + 2);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < w; ++x) {
            // Slot x + 1 belongs to pixel x; the spare slot at each end takes the error spilled
            // past the row's edges. An ink pixel of value 100 passes 700 / 16 = 43 to its right
            // neighbour.
            const int value = image.at(x, y) + (dither ? here[static_cast<size_t>(x) + 1] / 16 : 0);
            const bool ink = value < threshold;
            out.dots[static_cast<size_t>(y) * w + x] = ink;
            if (!dither) continue;
            const int error = value - (ink ? 0 : 255);
            here[static_cast<size_t>(x) + 2] += error * 7;
            next[static_cast<size_t>(x)] += error * 3;
            next[static_cast<size_t>(x) + 1] += error * 5;
            next[static_cast<size_t>(x) + 2] += error;
        }
        // The row below becomes the current one, and the old buffer must be cleared before it
        // collects again.
        here.swap(next);
        std::fill(next.begin(), next.end(), 0);
    }
    return out;
}

}  // namespace nt::logo
