/*
 * Implements the random, hashing and Base64 functions with Windows CNG and CryptoAPI. Both digests
 * go through cng_hash, where the presence of a key selects HMAC, and which releases its handles
 * before it reports a failed step. System failures become std::runtime_error.
 */
#include "tunnel/crypto/crypto.h"

#include <windows.h>
#include <bcrypt.h>
#include <wincrypt.h>

#include <stdexcept>

namespace nt {
namespace {

// NTSTATUS errors are negative; zero and the informational codes above it count as success.
bool ok(NTSTATUS status) { return status >= 0; }

// One hash (or HMAC when key is given) over data with a CNG algorithm.
std::string cng_hash(LPCWSTR algorithm, std::string_view data, const std::string_view* key) {
    BCRYPT_ALG_HANDLE alg = nullptr;
    // BCryptCreateHash takes a key for these algorithms only from a provider opened with this
    // flag.
    const ULONG flags = key ? BCRYPT_ALG_HANDLE_HMAC_FLAG : 0;
    if (!ok(BCryptOpenAlgorithmProvider(&alg, algorithm, nullptr, flags)))
        throw std::runtime_error("the system's cryptography library has no hash algorithm it needs");
    std::string digest;
    BCRYPT_HASH_HANDLE hash = nullptr;
    DWORD length = 0;
    ULONG got = 0;
    // The chain stops at the first failure, so hash stays null unless it was created, and the
    // cleanup can test it.
    bool done =
        ok(BCryptGetProperty(alg, BCRYPT_HASH_LENGTH, reinterpret_cast<PUCHAR>(&length), sizeof length, &got, 0)) &&
        ok(BCryptCreateHash(alg, &hash, nullptr, 0,
                            key ? reinterpret_cast<PUCHAR>(const_cast<char*>(key->data())) : nullptr,
                            key ? static_cast<ULONG>(key->size()) : 0, 0));
    if (done) {
        digest.assign(length, '\0');
        done = ok(BCryptHashData(hash, reinterpret_cast<PUCHAR>(const_cast<char*>(data.data())),
                                 static_cast<ULONG>(data.size()), 0)) &&
               ok(BCryptFinishHash(hash, reinterpret_cast<PUCHAR>(digest.data()), length, 0));
    }
    // The hash goes before the provider it was created from, and both before the throw, which
    // would otherwise leak them.
    if (hash) BCryptDestroyHash(hash);
    BCryptCloseAlgorithmProvider(alg, 0);
    if (!done) throw std::runtime_error("the system's cryptography library failed to hash");
    return digest;
}

}  // namespace

std::string random_bytes(size_t size) {
    std::string out(size, '\0');
    // The algorithm handle must be null when the system-preferred generator is asked for.
    if (size > 0 && !ok(BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(out.data()), static_cast<ULONG>(size),
                                        BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        throw std::runtime_error("the system gives no random bytes");
    return out;
}

std::string sha1(std::string_view data) { return cng_hash(BCRYPT_SHA1_ALGORITHM, data, nullptr); }

std::string hmac_sha256(std::string_view key, std::string_view data) {
    return cng_hash(BCRYPT_SHA256_ALGORITHM, data, &key);
}

std::string base64(std::string_view data) {
    if (data.empty()) return {};
    const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
    const auto* in = reinterpret_cast<const BYTE*>(data.data());
    DWORD size = 0;
    // The first call, without a buffer, counts the terminating zero; the second sets size to the
    // characters alone. Three bytes give 5, then 4.
    if (!CryptBinaryToStringA(in, static_cast<DWORD>(data.size()), flags, nullptr, &size))
        throw std::runtime_error("the system cannot write Base64");
    std::string out(size, '\0');
    if (!CryptBinaryToStringA(in, static_cast<DWORD>(data.size()), flags, out.data(), &size))
        throw std::runtime_error("the system cannot write Base64");
    out.resize(size);  // without the terminating zero
    return out;
}

}  // namespace nt
