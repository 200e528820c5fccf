#include "tunnel/receipt/codepage.h"

namespace nt {

void CodePage::mark_controls() {
    for (size_t b = 0; b < control_.size(); ++b) {
        if (b < 0x20) control_[b] = b != '\r' && b != '\n' && b != '\t';
        else if (b == 0x7f) control_[b] = true;
        else if (b >= 0x80 && b <= 0x9f) {
            // What the code page holds there: U+0080 to U+009F (a C1 control,
            // UTF-8 C2 80 to C2 9F), a character to print, or nothing at all.
            const std::string held = to_utf8(std::string(1, static_cast<char>(b)));
            const bool c1 = held.size() == 2 && static_cast<unsigned char>(held[0]) == 0xc2 &&
                            static_cast<unsigned char>(held[1]) <= 0x9f;
            control_[b] = c1 || held == "?";
        }
    }
}

std::string CodePage::from_outside(std::string_view utf8) const {
    std::string out = from_utf8(utf8);
    for (char& c : out)
        if (control_[static_cast<unsigned char>(c)]) c = '?';
    return out;
}

}  // namespace nt
