#include "libimage2/bitmap_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "libimage2/dots.h"
#include "tests/support/temp_dir.h"
#include "tests/libimage2/bmp_builder.h"

namespace nt::logo {
namespace {

// An "F" with a dot in the far corner: no flip or turn of it looks the same.
const std::vector<std::string> kLetter = {
    "########", "#.......", "#.......", "######..", "#.......", "#.......", "#.......", ".......#",
};

std::vector<std::string> rows_of(const DotImage& dots) {
    std::vector<std::string> rows;
    for (int y = 0; y < dots.height; ++y) {
        std::string row;
        for (int x = 0; x < dots.width; ++x) row += dots.ink(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// The letter as a 1-bit file written out by hand: palette 0 black, 1 white
// (so ink is a 0 bit), rows bottom-up, each padded to four bytes.
const std::string kLetterFile = std::string(
    "BM\x5E\0\0\0\0\0\0\0\x3E\0\0\0"                 // file header: 94 bytes, pixels at 62
    "\x28\0\0\0\x08\0\0\0\x08\0\0\0\x01\0\x01\0"     // 40-byte header, 8 x 8, 1 plane, 1 bit
    "\0\0\0\0\x20\0\0\0\0\0\0\0\0\0\0\0\x02\0\0\0\0\0\0\0"
    "\0\0\0\0\xFF\xFF\xFF\0"                          // black, white
    "\xFE\0\0\0\x7F\0\0\0\x7F\0\0\0\x7F\0\0\0"        // rows 7, 6, 5, 4
    "\x03\0\0\0\x7F\0\0\0\x7F\0\0\0\x00\0\0\0",       // rows 3, 2, 1, 0
    94);

TEST(BitmapFile, EveryDepthAndRowOrderGivesTheSamePicture) {
    EXPECT_EQ(rows_of(to_dots(read_bitmap(kLetterFile), Dithering::Off)), kLetter);
    for (int bits : {1, 4, 8, 24, 32}) {
        for (bool top_down : {false, true}) {
            const GrayImage image = read_bitmap(test::bmp_of(kLetter, bits, top_down));
            EXPECT_EQ(rows_of(to_dots(image, Dithering::Off)), kLetter) << bits << " bits, top-down " << top_down;
        }
    }
}

TEST(BitmapFile, ColoursBecomeLightnessAndUncoveredPixelsPaper) {
    // 2 x 1, 32 bits with bit-field masks and alpha: pure blue, then black
    // with alpha 0 (transparent).
    std::string b = "BM";
    test::put32(b, 14 + 56 + 8);
    test::put32(b, 0);
    test::put32(b, 14 + 56);
    test::put32(b, 56);
    test::put32(b, 2);
    test::put32(b, 1);
    test::put16(b, 1);
    test::put16(b, 32);
    test::put32(b, 3);  // bit fields
    for (int i = 0; i < 5; ++i) test::put32(b, 0);
    for (uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) test::put32(b, mask);
    test::put32(b, 0xFF0000FF);
    test::put32(b, 0x00000000);
    const GrayImage image = read_bitmap(b);
    ASSERT_EQ(image.width, 2);
    EXPECT_EQ(image.at(0, 0), 29);  // 0.114 * 255
    EXPECT_EQ(image.at(1, 0), 255);
}

TEST(BitmapFile, AnythingElseIsRefusedWithAReason) {
    std::string sixteen_bits = test::bmp_of(kLetter, 8);
    sixteen_bits[28] = 16;
    std::string run_length = test::bmp_of(kLetter, 8);
    run_length[30] = 1;
    std::string os2_header = test::bmp_of(kLetter, 24);
    os2_header[14] = 12;
    std::string huge = test::bmp_of(kLetter, 24);
    huge[21] = 0x7F;  // a width of two thousand million
    const std::string cut_short = test::bmp_of(kLetter, 24).substr(0, 100);
    const std::pair<std::string, std::string> cases[] = {
        {"", "not a BMP file"},
        {"GIF89a", "not a BMP file"},
        {sixteen_bits, "16 bits per pixel are not supported"},
        {run_length, "compressed BMP files are not supported"},
        {os2_header, "unsupported BMP header"},
        {huge, "BMP size out of range"},
        {cut_short, "BMP pixel data cut short"},
    };
    for (const auto& [bytes, reason] : cases) {
        try {
            read_bitmap(bytes);
            ADD_FAILURE() << "read: " << reason;
        } catch (const BitmapError& e) {
            EXPECT_EQ(std::string(e.what()), reason);
        }
    }
    EXPECT_THROW(read_bitmap_file("/no/such/logo.bmp"), BitmapError);
}

TEST(Dots, DrawingsAreCutAndPhotographsDithered) {
    const GrayImage grey{8, 8, std::vector<uint8_t>(64, 128)};
    const GrayImage drawing{2, 1, {0, 255}};
    auto ink = [](const DotImage& d) { return std::count(d.dots.begin(), d.dots.end(), 1); };
    EXPECT_FALSE(looks_like_photograph(drawing));
    EXPECT_TRUE(looks_like_photograph(grey));
    EXPECT_EQ(to_dots(drawing, Dithering::Auto).dots, (std::vector<uint8_t>{1, 0}));
    EXPECT_EQ(ink(to_dots(grey, Dithering::Off)), 0);                // 128 is not darker than 128
    EXPECT_EQ(ink(to_dots(grey, Dithering::Off, 129)), 64);
    // Half grey keeps half the dots, spread out: no two inked neighbours in a row.
    for (Dithering mode : {Dithering::Auto, Dithering::On}) {
        const DotImage dots = to_dots(grey, mode);
        EXPECT_NEAR(ink(dots), 32, 4);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x + 1 < 8; ++x) EXPECT_FALSE(dots.ink(x, y) && dots.ink(x + 1, y)) << x << "," << y;
    }
}

// A logo path that names something no bitmap can be is refused before it
// is read: it must neither fill memory nor hold the caller.
TEST(BitmapFile, FilesLargerThanAnyBitmapAndDevicesAreNotRead) {
    test::TempDir dir;
    const std::string large = dir / "large.bmp";
    std::ofstream(large, std::ios::binary) << test::bmp_of(kLetter, 24);
    std::filesystem::resize_file(large, 64 << 20);  // sparse: nothing is written
    std::vector<std::pair<std::string, std::string>> cases = {
        {large, large + " is larger than a logo bitmap can be"},
        {dir / "missing.bmp", "no bitmap at " + dir / "missing.bmp"},
    };
#ifndef _WIN32
    const std::string fifo = dir / "logo.bmp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    cases.push_back({"/dev/zero", "/dev/zero is not a bitmap file"});
    cases.push_back({fifo, fifo + " is not a bitmap file"});  // opening it would wait for a writer
#endif
    for (const auto& [path, reason] : cases) {
        try {
            read_bitmap_file(path);
            ADD_FAILURE() << "read: " << path;
        } catch (const BitmapError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(reason)) << e.what();
        }
    }
}

}  // namespace
}  // namespace nt::logo
