// Published test vectors: the digests and the encoding must be the same
// whichever system library computes them (the WebSocket accept key and
// machinetag's identifier depend on it).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tunnel/crypto/crypto.h"

namespace {

std::string hex(const std::string& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += kHex[c >> 4];
        out += kHex[c & 0x0F];
    }
    return out;
}

}  // namespace

// RFC 4648, section 10: every length of the last group, padding included.
TEST(Crypto, Base64MatchesThePublishedVectors) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\x00\x80", 4), "//4AgA=="},
    };
    for (const auto& [data, encoded] : cases) EXPECT_EQ(nt::base64(data), encoded) << data;
}

// FIPS 180 examples, and a message longer than one block.
TEST(Crypto, Sha1MatchesThePublishedVectors) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000, 'a'), "291e9a6c66994949b57ba5e650361e98fc36b1ba"},
    };
    for (const auto& [data, digest] : cases) EXPECT_EQ(hex(nt::sha1(data)), digest) << data.substr(0, 20);
}

// RFC 4231: a short key, and a key longer than the block (hashed first).
TEST(Crypto, HmacSha256MatchesThePublishedVectors) {
    EXPECT_EQ(hex(nt::hmac_sha256("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    EXPECT_EQ(hex(nt::hmac_sha256(std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First")),
              "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
    EXPECT_EQ(nt::hmac_sha256("", "").size(), 32u);
}

TEST(Crypto, RandomBytesHaveTheAskedSizeAndDiffer) {
    EXPECT_EQ(nt::random_bytes(0), "");
    std::set<std::string> keys;
    for (int i = 0; i < 8; ++i) keys.insert(nt::random_bytes(16));
    EXPECT_EQ(keys.size(), 8u);
    // More than the kernel hands out in one piece when a signal comes.
    const std::string large = nt::random_bytes(1 << 20);
    ASSERT_EQ(large.size(), size_t{1} << 20);
    EXPECT_NE(large.substr(large.size() - 64), std::string(64, '\0'));
}
