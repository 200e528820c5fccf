#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace nt::logo {

// A picture as lightness only: 0 is black, 255 is white, rows from the top.
struct GrayImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> luma;  // width * height, row by row

    uint8_t at(int x, int y) const { return luma[static_cast<size_t>(y) * width + x]; }
};

// A file that is not a bitmap this reader takes; the message says why.
class BitmapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads an uncompressed Windows bitmap of 1, 4, 8, 24 or 32 bits per pixel
// (32 also with bit-field masks), stored bottom-up or top-down. Pixels with
// an alpha mask and no coverage count as paper, up to kMaxLogoSide dots a
// side. Throws BitmapError for a missing file, one that is not a regular
// file or larger than any such bitmap (it is not read), and for anything
// else. `path` is the program's text (see file_path).
GrayImage read_bitmap_file(const std::string& path);
GrayImage read_bitmap(const std::string& bytes);

}  // namespace nt::logo
