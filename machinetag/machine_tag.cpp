#include "machinetag/machine_tag.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace nt {

std::vector<std::string> default_machine_id_files() { return {"/etc/machine-id", "/var/lib/dbus/machine-id"}; }

std::optional<std::string> read_machine_id(const std::vector<std::string>& files) {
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
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(machine_id.data()), machine_id.size(), digest, &length) ||
        length < 16) {
        throw std::runtime_error("cannot compute HMAC-SHA256");
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned i = 0; i < 16; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0x0F];
    }
    return out;
}

}  // namespace nt
