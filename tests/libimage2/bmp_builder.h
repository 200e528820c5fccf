#pragma once
// Writes small Windows bitmaps for the tests: any picture given as rows of
// '#' (ink) and '.' (paper), in any of the depths and row orders the
// library reads.
#include <cstdint>
#include <string>
#include <vector>

namespace nt::test {

inline void put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
inline void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

// Ink is black, paper white. 1, 4 and 8 bits index a palette whose entry 0
// is white and the last entry black; 32 bits is plain xRGB.
inline std::string bmp_of(const std::vector<std::string>& rows, int bits, bool top_down = false) {
    const int width = static_cast<int>(rows[0].size());
    const int height = static_cast<int>(rows.size());
    const uint32_t colours = bits <= 8 ? 1u << bits : 0;
    const uint32_t stride = ((static_cast<uint32_t>(width) * bits + 31) / 32) * 4;
    const uint32_t pixels_at = 14 + 40 + 4 * colours;
    std::string b = "BM";
    put32(b, pixels_at + stride * height);
    put32(b, 0);
    put32(b, pixels_at);
    put32(b, 40);
    put32(b, static_cast<uint32_t>(width));
    put32(b, static_cast<uint32_t>(top_down ? -height : height));
    put16(b, 1);
    put16(b, static_cast<uint32_t>(bits));
    for (int i = 0; i < 6; ++i) put32(b, i == 4 ? colours : 0);
    for (uint32_t i = 0; i < colours; ++i) {
        const char v = i == 0 ? '\xFF' : i == colours - 1 ? '\0' : '\x80';
        b += std::string(3, v) + '\0';
    }
    for (int r = 0; r < height; ++r) {
        const std::string& row = rows[static_cast<size_t>(top_down ? r : height - 1 - r)];
        std::string line(stride, '\0');
        for (int x = 0; x < width; ++x) {
            const bool ink = row[static_cast<size_t>(x)] == '#';
            if (bits <= 8) {
                const uint32_t index = ink ? colours - 1 : 0;
                const int bit = x * bits;
                line[static_cast<size_t>(bit / 8)] |= static_cast<char>(index << (8 - bits - bit % 8));
            } else {
                const char v = ink ? '\0' : '\xFF';
                for (int c = 0; c < bits / 8; ++c) line[static_cast<size_t>(x * bits / 8 + c)] = c == 3 ? '\0' : v;
            }
        }
        b += line;
    }
    return b;
}

}  // namespace nt::test
