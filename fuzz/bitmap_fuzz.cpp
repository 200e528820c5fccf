// The logo bitmap reader, and the dots made of whatever it takes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "libimage2/bitmap_file.h"
#include "libimage2/dots.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const nt::logo::GrayImage image = nt::logo::read_bitmap(std::string(reinterpret_cast<const char*>(data), size));
        nt::logo::to_dots(image, nt::logo::Dithering::Auto);
    } catch (const nt::logo::BitmapError&) {
    }
    return 0;
}
