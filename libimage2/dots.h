#pragma once
#include <cstdint>
#include <vector>

#include "libimage2/bitmap_file.h"

namespace nt::logo {

// A picture as printer dots, rows from the top.
struct DotImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> dots;  // width * height, 1 = ink

    bool ink(int x, int y) const {
        return x < width && y < height && dots[static_cast<size_t>(y) * width + x] != 0;
    }
};

enum class Dithering { Auto, On, Off };

// More than an eighth of the pixels in the middle greys: a photograph (or a
// shaded drawing) that a plain threshold would turn into blots.
bool looks_like_photograph(const GrayImage& image);

// Ink where a pixel is darker than `threshold`; with dithering (Auto: for
// photographs) the error of each pixel is spread to its neighbours
// (Floyd-Steinberg), so grey areas become dot patterns of the same density.
DotImage to_dots(const GrayImage& image, Dithering dithering, int threshold = 128);

}  // namespace nt::logo
