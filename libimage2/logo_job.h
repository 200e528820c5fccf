#pragma once
#include <optional>
#include <string>
#include <vector>

#include "libimage2/dots.h"

namespace nt::logo {

enum class PrinterLanguage {
    Escp9Pin,   // dot-matrix, 8-dot bit-image bands at 80 x 72 dpi
    Escp24Pin,  // dot-matrix, 24-dot bit-image bands at 180 x 180 dpi
    EscPos,     // thermal receipt printer, one raster image (GS v 0)
};

// What one logo invoice puts on paper.
struct LogoPage {
    std::optional<DotImage> logo;          // none: the page starts with the store block
    std::vector<std::string> store_block;  // store name, address, city, date, code (those given)
    std::string text;                      // the invoice, lines separated by CR LF
    bool form_feed = false;                // dot-matrix: eject to the next form at the end
};

// The bytes of the whole page as one raw job. On a dot-matrix printer the
// store block stands beside the logo, on a thermal printer under it; text
// bytes go out as they are.
std::string logo_job_bytes(const LogoPage& page, PrinterLanguage language);

}  // namespace nt::logo
