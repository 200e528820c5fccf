/*
 * Builds small certificate chains with GnuTLS for TLS tests. An authority is made first and kept
 * in memory with its key; server certificates are then signed by looking that authority up by
 * name. Certificates and server keys are written as PEM files into a temporary folder, and callers
 * get their paths. A GnuTLS or file error ends the call with an exception that says which step
 * failed.
 */
#pragma once
// Certificate authorities and server certificates made for one test, as PEM
// files in a folder of their own (removed with the object).
#include <arpa/inet.h>
#include <gnutls/crypto.h>
#include <gnutls/gnutls.h>
#include <gnutls/x509.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "tests/support/temp_dir.h"

namespace nt::test {

class TestCertificates {
public:
    TestCertificates() : dir_("nt-certificates") {}

    // A self-signed certificate authority; returns the path of its certificate.
    std::string authority(const std::string& name) {
        Issuer issuer{new_key(), new_cert()};
        gnutls_x509_crt_t c = issuer.cert.get();
        describe(c, name, issuer.key.get(), 0, 365);
        // 1 marks an authority; -1 sets no limit on the length of the chain below it.
        check(gnutls_x509_crt_set_basic_constraints(c, 1, -1), "CA:TRUE");
        check(gnutls_x509_crt_set_key_usage(c, GNUTLS_KEY_KEY_CERT_SIGN), "keyCertSign");
        // Subject and issuer are the same certificate, which makes it self-signed. Signing comes
        // last, since the signature covers the fields set before it.
        sign(c, c, issuer.key.get());
        const std::string path = dir_ / (name + ".pem");
        write_cert(c, path);
        issuers_.emplace(name, std::move(issuer));
        return path;
    }

    // Both files lie in the object's folder, so the paths are good only while the TestCertificates
    // object lives.
    struct Server {
        std::string cert;  // PEM paths
        std::string key;
    };

    // A server certificate from an authority made above, for alt_names
    // ("IP:127.0.0.1,DNS:localhost"), valid from `from` to `to` days from now,
    // for the key purpose `purpose` (an OID).
    Server server(const std::string& name, const std::string& authority, const std::string& alt_names, long from = -1,
                  long to = 30, const char* purpose = GNUTLS_KP_TLS_WWW_SERVER) {
        // Throws std::out_of_range when no authority of that name has been made.
        const Issuer& issuer = issuers_.at(authority);
        Key key = new_key();
        Cert cert = new_cert();
        gnutls_x509_crt_t c = cert.get();
        // The defaults run from yesterday to 30 days ahead. A from of -10 with a to of -1 gives a
        // certificate that expired yesterday.
        describe(c, name, key.get(), from, to);
        check(gnutls_x509_crt_set_basic_constraints(c, 0, -1), "CA:FALSE");
        check(gnutls_x509_crt_set_key_purpose_oid(c, purpose, 0), purpose);
        add_alt_names(c, alt_names);
        sign(c, issuer.cert.get(), issuer.key.get());
        Server files{dir_ / (name + ".pem"), dir_ / (name + ".key")};
        write_cert(c, files.cert);
        gnutls_datum_t pem{};
        // PKCS #8 without a password, so the key file can be loaded without asking for one.
        check(gnutls_x509_privkey_export2_pkcs8(key.get(), GNUTLS_X509_FMT_PEM, nullptr, GNUTLS_PKCS_PLAIN, &pem),
              "export of the key");
        write_file(pem, files.key);
        return files;
    }

    std::string path(const std::string& file) const { return dir_ / file; }

private:
    using Key = std::unique_ptr<gnutls_x509_privkey_int, decltype(&gnutls_x509_privkey_deinit)>;
    using Cert = std::unique_ptr<gnutls_x509_crt_int, decltype(&gnutls_x509_crt_deinit)>;
    struct Issuer {
        Key key;
        Cert cert;
    };

    // GnuTLS reports errors as negative numbers; zero and above pass.
    static void check(int result, const std::string& what) {
        if (result < 0) throw std::runtime_error("test certificate, " + what + ": " + gnutls_strerror(result));
    }

    static Key new_key() {
        gnutls_x509_privkey_t key = nullptr;
        check(gnutls_x509_privkey_init(&key), "key");
        // Owned before the key is generated, so a failure there still frees the handle.
        Key owned(key, gnutls_x509_privkey_deinit);
        check(gnutls_x509_privkey_generate(key, GNUTLS_PK_ECDSA, GNUTLS_CURVE_TO_BITS(GNUTLS_ECC_CURVE_SECP256R1), 0),
              "P-256 key");
        return owned;
    }

    static Cert new_cert() {
        gnutls_x509_crt_t cert = nullptr;
        check(gnutls_x509_crt_init(&cert), "certificate");
        return Cert(cert, gnutls_x509_crt_deinit);
    }

    // Version 3, a random serial, the common name, the key and the validity.
    static void describe(gnutls_x509_crt_t c, const std::string& common_name, gnutls_x509_privkey_t key, long from,
                         long to) {
        check(gnutls_x509_crt_set_version(c, 3), "version");
        unsigned char serial[8];
        check(gnutls_rnd(GNUTLS_RND_NONCE, serial, sizeof serial), "serial");
        // A serial is a signed integer in DER, so a set top bit would make it negative. Clearing
        // it turns 0x9C into 0x1C.
        serial[0] &= 0x7F;
        check(gnutls_x509_crt_set_serial(c, serial, sizeof serial), "serial");
        const std::time_t now = std::time(nullptr);
        // from and to are days and may be negative; 86400 is the seconds in one day.
        check(gnutls_x509_crt_set_activation_time(c, now + from * 86400), "validity");
        check(gnutls_x509_crt_set_expiration_time(c, now + to * 86400), "validity");
        check(gnutls_x509_crt_set_dn_by_oid(c, GNUTLS_OID_X520_COMMON_NAME, 0, common_name.data(),
                                            static_cast<unsigned>(common_name.size())),
              "common name");
        check(gnutls_x509_crt_set_key(c, key), "public key");
    }

    // "IP:ADDRESS" and "DNS:NAME" entries separated by commas.
    static void add_alt_names(gnutls_x509_crt_t c, const std::string& alt_names) {
        size_t start = 0;
        while (start < alt_names.size()) {
            size_t end = alt_names.find(',', start);
            if (end == std::string::npos) end = alt_names.size();
            const std::string entry = alt_names.substr(start, end - start);
            start = end + 1;
            if (entry.starts_with("DNS:")) {
                const std::string name = entry.substr(4);
                // Appending keeps the names added by earlier entries.
                check(gnutls_x509_crt_set_subject_alt_name(c, GNUTLS_SAN_DNSNAME, name.data(),
                                                           static_cast<unsigned>(name.size()), GNUTLS_FSAN_APPEND),
                      entry);
            } else if (entry.starts_with("IP:")) {
                // The certificate holds the address as raw bytes in network order, not as text: 4
                // for IPv4, 16 for IPv6, which is the most this buffer must take.
                unsigned char address[16];
                const std::string text = entry.substr(3);
                unsigned size = 0;
                if (::inet_pton(AF_INET, text.c_str(), address) == 1) size = 4;
                else if (::inet_pton(AF_INET6, text.c_str(), address) == 1) size = 16;
                else throw std::runtime_error("bad test certificate address " + entry);
                check(gnutls_x509_crt_set_subject_alt_name(c, GNUTLS_SAN_IPADDRESS, address, size, GNUTLS_FSAN_APPEND),
                      entry);
            } else {
                // An entry with neither prefix is refused, also an empty one between two commas.
                throw std::runtime_error("bad test certificate extension " + entry);
            }
        }
    }

    static void sign(gnutls_x509_crt_t c, gnutls_x509_crt_t issuer_cert, gnutls_x509_privkey_t issuer_key) {
        check(gnutls_x509_crt_sign2(c, issuer_cert, issuer_key, GNUTLS_DIG_SHA256, 0), "signature");
    }

    static void write_cert(gnutls_x509_crt_t cert, const std::string& path) {
        gnutls_datum_t pem{};
        check(gnutls_x509_crt_export2(cert, GNUTLS_X509_FMT_PEM, &pem), "export of " + path);
        write_file(pem, path);
    }

    // Writes and frees pem.
    static void write_file(gnutls_datum_t pem, const std::string& path) {
        // GnuTLS allocated the data, so gnutls_free must release it; the owner does so on the
        // throwing path too.
        std::unique_ptr<unsigned char, void (*)(void*)> owned(pem.data, gnutls_free);
        FILE* f = std::fopen(path.c_str(), "w");
        // A null f stops the test before fwrite, and a short write counts as failure.
        const bool written = f && std::fwrite(pem.data, 1, pem.size, f) == pem.size;
        if (f) std::fclose(f);
        if (!written) throw std::runtime_error("cannot write " + path);
    }

    TempDir dir_;
    std::map<std::string, Issuer> issuers_;
};

}  // namespace nt::test
