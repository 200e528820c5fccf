/*
 * Replaces control bytes after the conversion to the code page, not before, so the test sees the
 * bytes in printer form.
 */
#include "tunnel/receipt/codepage.h"

namespace nt {

std::string CodePage::from_outside(std::string_view utf8) const {
    std::string out = from_utf8(utf8);
    for (char& c : out) {
        unsigned char b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\r' && b != '\n' && b != '\t') || b == 0x7f) c = '?';
    }
    return out;
}

}  // namespace nt
