/*
 * Decodes BMP bytes into a GrayImage. read_bitmap_file fetches the bytes and hands them to
 * read_bitmap, which checks header, masks, colour table and pixel extent in that order before it
 * touches a pixel. The later reads carry no bounds checks of their own and rely on those tests.
 * Failures in the data leave as BitmapError.
 */
#include "libimage2/bitmap_file.h"

#include <bit>

#include "tunnel/devices/logo_file.h"

#include "libimage2/library_platform.h"

namespace nt::logo {
namespace {

// Large enough for any logo, small enough that a damaged header cannot ask
// for gigabytes.
constexpr int64_t kMaxSide = kMaxLogoSide;

// Little-endian, with no bounds check: the caller must have made sure that at + 1 (at + 3 for u32)
// lies inside the string. The cast to uint8_t keeps bytes from 0x80 up from being sign-extended.
uint32_t u16(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8;
}
uint32_t u32(const std::string& b, size_t at) { return u16(b, at) | u16(b, at + 2) << 16; }

// Integer luma weights that sum to 1000, with 500 added to round. White gives 255500 / 1000 = 255,
// pure red 76745 / 1000 = 76.
uint8_t lightness(uint32_t r, uint32_t g, uint32_t b) {
    return static_cast<uint8_t>((299 * r + 587 * g + 114 * b + 500) / 1000);
}

// One colour channel of a 32-bit pixel scaled to 0..255.
uint32_t channel(uint32_t pixel, uint32_t mask) {
    if (mask == 0) return 0;
    // Shifting value and mask down alike makes the result independent of the channel's width: with
    // mask 0x7C00 a stored 31 becomes 31 * 255 / 31 = 255 and 16 becomes 131. 64 bits keep value *
    // 255 from overflowing under a wide mask.
    const uint64_t value = (pixel & mask) >> std::countr_zero(mask);
    const uint64_t top = mask >> std::countr_zero(mask);
    return static_cast<uint32_t>(value * 255 / top);
}

// The defaults serve 32-bit files without bit fields; a == 0 means there is no alpha, so each
// pixel counts as opaque.
struct Masks {
    uint32_t r = 0x00FF0000, g = 0x0000FF00, b = 0x000000FF, a = 0;
};

}  // namespace

GrayImage read_bitmap(const std::string& bytes) {
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M') throw BitmapError("not a BMP file");
    const size_t pixels_at = u32(bytes, 10);
    const uint32_t header_size = u32(bytes, 14);
    // At least 40 header bytes inside the file make the fixed offsets below, up to byte 53,
    // readable.
    if (header_size < 40 || 14 + static_cast<size_t>(header_size) > bytes.size()) {
        throw BitmapError("unsupported BMP header");
    }
    // Widened to 64 bits after the sign is taken, so negating the smallest 32-bit height cannot
    // overflow.
    const int64_t width = static_cast<int32_t>(u32(bytes, 18));
    const int64_t raw_height = static_cast<int32_t>(u32(bytes, 22));
    const uint32_t bits = u16(bytes, 28);
    const uint32_t compression = u32(bytes, 30);
    const bool top_down = raw_height < 0;
    const int64_t height = top_down ? -raw_height : raw_height;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        throw BitmapError("BMP size out of range");
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        throw BitmapError(std::to_string(bits) + " bits per pixel are not supported");
    }
    constexpr uint32_t kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;
    Masks masks;
    if (bits == 32 && (compression == kBitFields || compression == kAlphaBitFields)) {
        // The masks follow a 40-byte header; longer headers hold them in place.
        if (14 + 40 + 12 > bytes.size()) throw BitmapError("BMP masks missing");
        masks = {u32(bytes, 54), u32(bytes, 58), u32(bytes, 62), 0};
        if (header_size >= 56 || compression == kAlphaBitFields) {
            if (14 + 56 > bytes.size()) throw BitmapError("BMP masks missing");
            masks.a = u32(bytes, 66);
        }
    } else if (compression != kRgb) {
        throw BitmapError("compressed BMP files are not supported");
    }

    std::vector<uint8_t> palette;
    if (bits <= 8) {
        // Zero means a full table, and a count beyond what the index can address is cut to it: 16
        // entries at 4 bits.
        uint32_t colours = u32(bytes, 46);
        if (colours == 0 || colours > (1u << bits)) colours = 1u << bits;
        const size_t table_at = 14 + header_size;
        if (table_at + 4 * static_cast<size_t>(colours) > bytes.size()) throw BitmapError("BMP colour table cut short");
        for (uint32_t i = 0; i < colours; ++i) {
            const size_t e = table_at + 4 * i;
            // Entries are stored blue, green, red and an unused byte, hence the descending
            // offsets.
            palette.push_back(lightness(static_cast<uint8_t>(bytes[e + 2]), static_cast<uint8_t>(bytes[e + 1]),
                                        static_cast<uint8_t>(bytes[e])));
        }
    }

    // Rows are padded to a multiple of four bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32
    // = 3 words, 12 bytes.
    const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    // The first test keeps the subtraction from wrapping. Width is at least 1 here, so stride is
    // never zero.
    if (pixels_at > bytes.size() || (bytes.size() - pixels_at) / stride < static_cast<size_t>(height)) {
        throw BitmapError("BMP pixel data cut short");
    }
    GrayImage image{static_cast<int>(width), static_cast<int>(height), {}};
    image.luma.resize(static_cast<size_t>(width * height));
    for (int64_t y = 0; y < height; ++y) {
        const size_t row = pixels_at + stride * static_cast<size_t>(top_down ? y : height - 1 - y);
        for (int64_t x = 0; x < width; ++x) {
            uint8_t value = 255;
            if (bits <= 8) {
                const size_t bit = static_cast<size_t>(x) * bits;
                const unsigned byte = static_cast<uint8_t>(bytes[row + bit / 8]);
                // The leftmost pixel sits in the high bits: at 4 bits, x = 0 shifts by 4 and x = 1
                // by 0.
                const unsigned index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                value = index < palette.size() ? palette[index] : 255;  // out of the table: paper
            } else {
                const size_t at = row + static_cast<size_t>(x) * (bits / 8);
                if (bits == 24) {
                    value = lightness(static_cast<uint8_t>(bytes[at + 2]), static_cast<uint8_t>(bytes[at + 1]),
                                      static_cast<uint8_t>(bytes[at]));
                } else {
                    const uint32_t pixel = u32(bytes, at);
                    value = lightness(channel(pixel, masks.r), channel(pixel, masks.g), channel(pixel, masks.b));
                    if (masks.a && channel(pixel, masks.a) < 128) value = 255;
                }
            }
            image.luma[static_cast<size_t>(y * width + x)] = value;
        }
    }
    return image;
}

GrayImage read_bitmap_file(const std::string& path) {
    std::string bytes;
    try {
        bytes = read_logo_file(file_path(path), path);
    } catch (const LogoFileError& e) {
        // Rethrown as BitmapError so that callers have one type to catch for a logo that cannot be
        // used.
        throw BitmapError(e.what());
    }
    return read_bitmap(bytes);
}

}  // namespace nt::logo
