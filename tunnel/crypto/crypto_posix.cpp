/*
 * Implements the four operations with OpenSSL's libcrypto. Each function makes one library call
 * into a buffer sized beforehand and returns the bytes produced; a failed random, hash or HMAC
 * call throws.
 */
#include "tunnel/crypto/crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace nt {
namespace {

const unsigned char* bytes_of(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

std::string random_bytes(size_t size) {
    std::string out(size, '\0');
    // RAND_bytes returns 1 on success and 0 or -1 on failure, so a plain truth test would not do.
    if (size > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(size)) != 1)
        throw std::runtime_error("the system gives no random bytes");
    return out;
}

std::string sha1(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &size, EVP_sha1(), nullptr) != 1)
        throw std::runtime_error("SHA-1 is not available");
    return std::string(reinterpret_cast<const char*>(digest), size);
}

std::string hmac_sha256(std::string_view key, std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), bytes_of(data), data.size(), digest, &size))
        throw std::runtime_error("cannot compute HMAC-SHA256");
    return std::string(reinterpret_cast<const char*>(digest), size);
}

std::string base64(std::string_view data) {
    // Four characters per started group of three bytes, plus the zero that EVP_EncodeBlock appends
    // but does not count: 4 bytes need 9, and n is 8.
    std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes_of(data),
                                  static_cast<int>(data.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

}  // namespace nt
