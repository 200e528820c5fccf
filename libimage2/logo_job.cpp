#include "libimage2/logo_job.h"

#include <algorithm>

namespace nt::logo {
namespace {

const std::string kInitialise = "\x1B@";
const std::string kCrLf = "\r\n";

std::string two_bytes(int value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

struct BitImageMode {
    int m;                  // ESC * density
    int dots_per_band;      // 8 or 24 pins
    int horizontal_dpi;
    int bands_per_text_line;
};

BitImageMode mode_of(PrinterLanguage language) {
    // 9-pin bands are 8/72 inch, too low for a line of text: the store
    // block takes every other band. 24-pin bands are 24/180 inch, one line.
    if (language == PrinterLanguage::Escp24Pin) return {39, 24, 180, 1};
    return {4, 8, 80, 2};
}

// One band of bit-image columns, each column top dot in the high bit.
std::string bit_image_band(const DotImage& logo, int band, const BitImageMode& mode) {
    std::string out = "\x1B*" + std::string(1, static_cast<char>(mode.m)) + two_bytes(logo.width);
    const int top = band * mode.dots_per_band;
    for (int x = 0; x < logo.width; ++x) {
        for (int byte = 0; byte < mode.dots_per_band / 8; ++byte) {
            unsigned bits = 0;
            for (int bit = 0; bit < 8; ++bit) bits = bits << 1 | logo.ink(x, top + byte * 8 + bit);
            out += static_cast<char>(bits);
        }
    }
    return out;
}

std::string escp_page(const LogoPage& page, PrinterLanguage language) {
    std::string out = kInitialise;
    if (page.logo) {
        const DotImage& logo = *page.logo;
        const BitImageMode mode = mode_of(language);
        const int image_bands = (logo.height + mode.dots_per_band - 1) / mode.dots_per_band;
        const int lines = static_cast<int>(page.store_block.size());
        const int text_bands = lines == 0 ? 0 : (lines - 1) * mode.bands_per_text_line + 1;
        // The store block starts 0.2 inch right of the logo, in 1/60 inch.
        const int text_column = (logo.width * 60 + mode.horizontal_dpi - 1) / mode.horizontal_dpi + 12;
        out += "\x1B\x33\x18";  // line feed = one band: 24/216 inch on 9 pins, 24/180 on 24
        for (int band = 0; band < std::max(image_bands, text_bands); ++band) {
            if (band < image_bands) out += bit_image_band(logo, band, mode);
            if (band % mode.bands_per_text_line == 0 && band / mode.bands_per_text_line < lines) {
                out += "\x1B$" + two_bytes(text_column) + page.store_block[band / mode.bands_per_text_line];
            }
            out += kCrLf;
        }
        out += "\x1B\x32";  // back to 1/6 inch lines for the text
    } else {
        for (const std::string& line : page.store_block) out += line + kCrLf;
    }
    if (!page.text.empty()) out += page.text + kCrLf;
    if (page.form_feed) out += '\f';
    return out;
}

// A thermal printer has no text beside a raster image: the store block
// follows the logo, and the job ends like every receipt, fed and cut.
std::string escpos_page(const LogoPage& page) {
    std::string out = kInitialise;
    if (page.logo) {
        const DotImage& logo = *page.logo;
        const int row_bytes = (logo.width + 7) / 8;
        out += "\x1Dv0" + std::string(1, '\0') + two_bytes(row_bytes) + two_bytes(logo.height);
        for (int y = 0; y < logo.height; ++y) {
            for (int byte = 0; byte < row_bytes; ++byte) {
                unsigned bits = 0;
                for (int bit = 0; bit < 8; ++bit) bits = bits << 1 | logo.ink(byte * 8 + bit, y);
                out += static_cast<char>(bits);
            }
        }
    }
    for (const std::string& line : page.store_block) out += line + kCrLf;
    if (!page.text.empty()) out += page.text + kCrLf;
    return out + kCrLf + kCrLf + "\x1DV\x01";
}

}  // namespace

std::string logo_job_bytes(const LogoPage& page, PrinterLanguage language) {
    return language == PrinterLanguage::EscPos ? escpos_page(page) : escp_page(page, language);
}

}  // namespace nt::logo
