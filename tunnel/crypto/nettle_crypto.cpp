/*
 * Implements the four operations with nettle and the kernel's getrandom(). The digests follow
 * nettle's order of init or key, update, digest on a local context, and are written straight into
 * a string of the final size. Only the random source reports failures, which throw.
 */
#include "tunnel/crypto/crypto.h"

#include <nettle/base64.h>
#include <nettle/hmac.h>
#include <nettle/sha1.h>
#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace nt {
namespace {

const uint8_t* bytes_of(std::string_view s) { return reinterpret_cast<const uint8_t*>(s.data()); }
// Chosen for a non-const string, so the digest calls can write into its buffer.
uint8_t* bytes_of(std::string& s) { return reinterpret_cast<uint8_t*>(s.data()); }

}  // namespace

std::string random_bytes(size_t size) {
    std::string out(size, '\0');
    size_t filled = 0;
    while (filled < size) {
        // Large requests may come back short, and a signal may cut one off.
        const ssize_t got = ::getrandom(out.data() + filled, size - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("the system gives no random bytes: ") + std::strerror(errno));
        }
        // The next call continues after the bytes already received: 256 of 300 leave 44 to ask
        // for.
        filled += static_cast<size_t>(got);
    }
    return out;
}

std::string sha1(std::string_view data) {
    sha1_ctx ctx;
    sha1_init(&ctx);
    sha1_update(&ctx, data.size(), bytes_of(data));
    std::string digest(SHA1_DIGEST_SIZE, '\0');
    sha1_digest(&ctx, digest.size(), bytes_of(digest));
    return digest;
}

std::string hmac_sha256(std::string_view key, std::string_view data) {
    hmac_sha256_ctx ctx;
    hmac_sha256_set_key(&ctx, key.size(), bytes_of(key));
    hmac_sha256_update(&ctx, data.size(), bytes_of(data));
    std::string digest(SHA256_DIGEST_SIZE, '\0');
    hmac_sha256_digest(&ctx, digest.size(), bytes_of(digest));
    return digest;
}

std::string base64(std::string_view data) {
    // The raw encoder adds no terminating zero, so the string has exactly the encoded length: 4
    // bytes make 8 characters, padding included.
    std::string out(BASE64_ENCODE_RAW_LENGTH(data.size()), '\0');
    base64_encode_raw(out.data(), data.size(), bytes_of(data));
    return out;
}

}  // namespace nt
