#pragma once
// Certificate authorities and server certificates made for one test, as PEM
// files in a folder of their own (removed with the object).
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/devices/temp_dir.h"

namespace nt::test {

class TestCertificates {
public:
    TestCertificates() : dir_("nt-certificates") {}

    // A self-signed certificate authority; returns the path of its certificate.
    std::string authority(const std::string& name) {
        Issuer issuer{new_key(), Cert(nullptr, X509_free)};
        issuer.cert = make(name, issuer.key.get(), nullptr, issuer.key.get(), 0, 365,
                           {{NID_basic_constraints, "critical,CA:TRUE"}, {NID_key_usage, "critical,keyCertSign"}});
        const std::string path = dir_ / (name + ".pem");
        write_cert(issuer.cert.get(), path);
        issuers_.emplace(name, std::move(issuer));
        return path;
    }

    struct Server {
        std::string cert;  // PEM paths
        std::string key;
    };

    // A server certificate from an authority made above, for alt_names
    // ("IP:127.0.0.1,DNS:localhost"), valid from `from` to `to` days from now.
    Server server(const std::string& name, const std::string& authority, const std::string& alt_names, long from = -1,
                  long to = 30) {
        const Issuer& issuer = issuers_.at(authority);
        Key key = new_key();
        Cert cert = make(name, key.get(), issuer.cert.get(), issuer.key.get(), from, to,
                         {{NID_basic_constraints, "CA:FALSE"},
                          {NID_ext_key_usage, "serverAuth"},
                          {NID_subject_alt_name, alt_names}});
        Server files{dir_ / (name + ".pem"), dir_ / (name + ".key")};
        write_cert(cert.get(), files.cert);
        FILE* f = std::fopen(files.key.c_str(), "w");
        if (!f || PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
            throw std::runtime_error("cannot write " + files.key);
        std::fclose(f);
        return files;
    }

    std::string path(const std::string& file) const { return dir_ / file; }

private:
    using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
    using Cert = std::unique_ptr<X509, decltype(&X509_free)>;
    struct Issuer {
        Key key;
        Cert cert;
    };

    static Key new_key() {
        Key key(EVP_EC_gen("P-256"), EVP_PKEY_free);
        if (!key) throw std::runtime_error("cannot make a test key");
        return key;
    }

    static Cert make(const std::string& common_name, EVP_PKEY* key, X509* issuer_cert, EVP_PKEY* issuer_key, long from,
                     long to, const std::vector<std::pair<int, std::string>>& extensions) {
        Cert cert(X509_new(), X509_free);
        X509* c = cert.get();
        X509_set_version(c, 2);
        unsigned char serial[8];
        RAND_bytes(serial, sizeof serial);
        serial[0] &= 0x7F;
        BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
        BN_to_ASN1_INTEGER(number, X509_get_serialNumber(c));
        BN_free(number);
        X509_gmtime_adj(X509_getm_notBefore(c), from * 86400);
        X509_gmtime_adj(X509_getm_notAfter(c), to * 86400);
        X509_set_pubkey(c, key);
        X509_NAME* name = X509_get_subject_name(c);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(common_name.c_str()), -1, -1, 0);
        X509_set_issuer_name(c, issuer_cert ? X509_get_subject_name(issuer_cert) : name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, issuer_cert ? issuer_cert : c, c, nullptr, nullptr, 0);
        for (const auto& [nid, value] : extensions) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
            if (!ext) throw std::runtime_error("bad test certificate extension " + value);
            X509_add_ext(c, ext, -1);
            X509_EXTENSION_free(ext);
        }
        if (X509_sign(c, issuer_key, EVP_sha256()) == 0) throw std::runtime_error("cannot sign a test certificate");
        return cert;
    }

    static void write_cert(X509* cert, const std::string& path) {
        FILE* f = std::fopen(path.c_str(), "w");
        if (!f || PEM_write_X509(f, cert) != 1) throw std::runtime_error("cannot write " + path);
        std::fclose(f);
    }

    TempDir dir_;
    std::map<std::string, Issuer> issuers_;
};

}  // namespace nt::test
