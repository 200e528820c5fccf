#include "tunnel/shell/paper_text.h"

#include <array>
#include <cstdint>

namespace nt {
namespace {

constexpr std::array<const char*, 32> kControlNames = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "HT",  "LF", "VT",  "FF", "CR",  "SO",  "SI",
    "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS", "RS", "US"};
constexpr uint8_t kEsc = 0x1B, kFs = 0x1C, kGs = 0x1D;

// How many parameter bytes an ESC or GS command takes, for those a receipt
// printer job may hold; -1 for a command whose length is not known here.
int parameter_count(uint8_t prefix, uint8_t command) {
    if (prefix == kEsc) {
        switch (command) {
        case '@': case '2': case '<': return 0;
        case '!': case '-': case '3': case 'E': case 'G': case 'J': case 'M': case 'R': case 'a':
        case 'd': case 'e': case 't': case '{': case 'V': case 'r': return 1;
        case '$': case '\\': return 2;
        case 'p': return 3;
        }
    } else if (prefix == kGs) {
        switch (command) {
        case '!': case 'B': case 'H': case 'f': case 'h': case 'w': case 'r': case 'a': return 1;
        case 'L': case 'W': return 2;
        }
    }
    return -1;
}

class Reader {
public:
    Reader(std::string_view job, const CodePage& code_page) : job_(job), code_page_(code_page) {}

    std::string read() {
        while (at_ < job_.size()) {
            const auto b = static_cast<uint8_t>(job_[at_]);
            if (b >= 0x20 && b != 0x7F) {
                text_ += job_[at_++];
                continue;
            }
            flush();
            if (b == '\r' && at_ + 1 < job_.size() && job_[at_ + 1] == '\n') {
                out_ += '\n';
                at_ += 2;
            } else if (b == '\n') {
                out_ += '\n';
                ++at_;
            } else if ((b == kEsc || b == kGs || b == kFs) && at_ + 1 < job_.size()) {
                command(b);
            } else {
                out_ += std::string("<") + (b == 0x7F ? "DEL" : kControlNames[b]) + ">";
                ++at_;
            }
        }
        flush();
        if (!out_.empty() && out_.back() != '\n') out_ += '\n';
        return out_;
    }

private:
    uint8_t byte(size_t i) const { return static_cast<uint8_t>(job_[i]); }

    void flush() {
        out_ += code_page_.to_utf8(text_);
        text_.clear();
    }

    // "<ESC p 0 25 250>": the command's letter as itself, its parameters in decimal.
    std::string name(uint8_t prefix, size_t parameters) const {
        std::string n = std::string("<") + kControlNames[prefix] + " ";
        const uint8_t c = byte(at_ + 1);
        n += c >= 0x21 && c < 0x7F ? std::string(1, static_cast<char>(c)) : std::to_string(c);
        for (size_t i = 0; i < parameters && at_ + 2 + i < job_.size(); ++i) n += " " + std::to_string(byte(at_ + 2 + i));
        return n;
    }

    void command(uint8_t prefix) {
        const uint8_t c = byte(at_ + 1);
        size_t parameters = 0;
        size_t data = 0;
        std::string image;
        const size_t left = job_.size() - at_ - 2;
        if (prefix == kEsc && c == '*' && left >= 3) {
            // ESC * m nL nH, then nL + 256 nH columns of one byte (8 dots) or three (24).
            const size_t columns = byte(at_ + 3) + 256u * byte(at_ + 4);
            const size_t rows = byte(at_ + 2) >= 32 ? 24 : 8;
            parameters = 3;
            data = columns * (rows / 8);
            image = ": bit image " + std::to_string(columns) + " x " + std::to_string(rows) + " dots";
        } else if (prefix == kGs && c == 'v' && left >= 6 && byte(at_ + 2) == '0') {
            // GS v 0 m xL xH yL yH, then (xL + 256 xH) bytes of 8 dots for each of yL + 256 yH rows.
            const size_t width = byte(at_ + 4) + 256u * byte(at_ + 5);
            const size_t height = byte(at_ + 6) + 256u * byte(at_ + 7);
            parameters = 6;
            data = width * height;
            image = ": raster image " + std::to_string(width * 8) + " x " + std::to_string(height) + " dots";
        } else if (prefix == kGs && c == 'V' && left >= 1) {
            // GS V m: a cut; m 65, 66, 97 and 98 take a feed amount as well.
            const uint8_t m = byte(at_ + 2);
            parameters = (m == 65 || m == 66 || m == 97 || m == 98) ? 2 : 1;
        } else {
            const int count = parameter_count(prefix, c);
            if (count < 0) {
                // Not known here: the prefix alone is named, what follows is read as it comes.
                out_ += std::string("<") + kControlNames[prefix] + ">";
                ++at_;
                return;
            }
            parameters = static_cast<size_t>(count);
        }
        out_ += name(prefix, parameters);
        if (parameters + data > left) {
            out_ += " (cut short)>";
            at_ = job_.size();
            return;
        }
        out_ += image + ">";
        at_ += 2 + parameters + data;
    }

    std::string_view job_;
    const CodePage& code_page_;
    size_t at_ = 0;
    std::string text_;  // printable bytes not yet decoded
    std::string out_;
};

}  // namespace

std::string paper_text(std::string_view job, const CodePage& code_page) { return Reader(job, code_page).read(); }

}  // namespace nt
