/*
 * Reads a machine identifier from the first usable file and derives a fixed-length keyed tag from
 * it.
 */
#include "machinetag/machine_tag.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tunnel/crypto/crypto.h"

namespace nt {

std::optional<std::string> read_machine_id(const std::vector<std::string>& files) {
    // List order is priority; files that do not open or hold only blanks are passed over.
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        if (!in) continue;
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const char* blanks = " \t\r\n";
        size_t first = text.find_first_not_of(blanks);
        if (first == std::string::npos) continue;
        return text.substr(first, text.find_last_not_of(blanks) - first + 1);
    }
    return std::nullopt;
}

std::string machine_tag(std::string_view machine_id, std::string_view key) {
    const std::string digest = hmac_sha256(key, machine_id);
    // Guards the loop below, which reads 16 digest bytes and writes 32 hex digits.
    if (digest.size() < 16) throw std::runtime_error("cannot compute HMAC-SHA256");
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned i = 0; i < 16; ++i) {
        // Unsigned, so a byte such as 0xAF indexes 10 and 15, giving "AF", not a negative
        // position.
        const auto byte = static_cast<unsigned char>(digest[i]);
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0F];
    }
    return out;
}

}  // namespace nt
