// The chain parameters with their time limit for fetching from the network.
#define CERT_CHAIN_PARA_HAS_EXTRA_FIELDS
#include "tunnel/link/transport/win32_server_trust.h"

// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <wininet.h>  // the SECURITY_FLAG_IGNORE_* checks of the SSL chain policy
// clang-format on

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "tunnel/platform/windows/wide_text.h"
#include "tunnel/link/transport/ca_file.h"
#include "tunnel/link/transport/transport.h"

namespace nt {
namespace {

// Adds every "BEGIN CERTIFICATE" block of pem to store; returns how many.
int add_pem_certificates(const std::string& pem, HCERTSTORE store) {
    static constexpr std::string_view kBegin = "-----BEGIN CERTIFICATE-----";
    static constexpr std::string_view kEnd = "-----END CERTIFICATE-----";
    int added = 0;
    for (size_t at = pem.find(kBegin); at != std::string::npos; at = pem.find(kBegin, at + 1)) {
        const size_t end = pem.find(kEnd, at);
        if (end == std::string::npos) break;
        const std::string block = pem.substr(at, end + kEnd.size() - at);
        DWORD size = 0;
        if (!CryptStringToBinaryA(block.c_str(), static_cast<DWORD>(block.size()), CRYPT_STRING_BASE64HEADER, nullptr,
                                  &size, nullptr, nullptr))
            continue;
        std::vector<BYTE> der(size);
        if (!CryptStringToBinaryA(block.c_str(), static_cast<DWORD>(block.size()), CRYPT_STRING_BASE64HEADER, der.data(),
                                  &size, nullptr, nullptr))
            continue;
        if (CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, der.data(), size, CERT_STORE_ADD_ALWAYS, nullptr))
            ++added;
    }
    return added;
}

struct StoreCloser {
    void operator()(void* store) const { CertCloseStore(store, 0); }
};
using Store = std::unique_ptr<void, StoreCloser>;

struct ChainFreer {
    void operator()(const CERT_CHAIN_CONTEXT* chain) const { CertFreeCertificateChain(chain); }
};
using Chain = std::unique_ptr<const CERT_CHAIN_CONTEXT, ChainFreer>;

// The host as the 4 or 16 bytes of an IP address; empty for a name.
std::string address_bytes(const std::string& host) {
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return std::string(reinterpret_cast<const char*>(&v4), sizeof v4);
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return std::string(reinterpret_cast<const char*>(&v6), sizeof v6);
    return {};
}

// An address is matched here against the certificate's IP address entries:
// the system's SSL policy matches names, and not every system's matches
// addresses.
bool made_out_to_address(PCCERT_CONTEXT certificate, const std::string& address) {
    const CERT_INFO* info = certificate->pCertInfo;
    const CERT_EXTENSION* extension =
        CertFindExtension(szOID_SUBJECT_ALT_NAME2, info->cExtension, info->rgExtension);
    if (!extension) return false;
    CERT_ALT_NAME_INFO* names = nullptr;
    DWORD size = 0;
    if (!CryptDecodeObjectEx(X509_ASN_ENCODING, X509_ALTERNATE_NAME, extension->Value.pbData, extension->Value.cbData,
                             CRYPT_DECODE_ALLOC_FLAG, nullptr, &names, &size))
        return false;
    bool found = false;
    for (DWORD i = 0; i < names->cAltEntry && !found; ++i) {
        const CERT_ALT_NAME_ENTRY& entry = names->rgAltEntry[i];
        found = entry.dwAltNameChoice == CERT_ALT_NAME_IP_ADDRESS && entry.IPAddress.cbData == address.size() &&
                std::memcmp(entry.IPAddress.pbData, address.data(), address.size()) == 0;
    }
    LocalFree(names);
    return found;
}

// The SSL policy's verdict on the server certificate for the host name,
// all that the chain checks below decide left out of it.
DWORD name_verdict(const CERT_CHAIN_CONTEXT* chain, const std::string& host) {
    std::wstring name = to_wide(host);
    HTTPSPolicyCallbackData ssl{};
    ssl.cbStruct = sizeof ssl;
    ssl.dwAuthType = AUTHTYPE_SERVER;
    ssl.fdwChecks = SECURITY_FLAG_IGNORE_UNKNOWN_CA | SECURITY_FLAG_IGNORE_CERT_DATE_INVALID |
                    SECURITY_FLAG_IGNORE_WRONG_USAGE | SECURITY_FLAG_IGNORE_REVOCATION;
    ssl.pwszServerName = name.data();
    CERT_CHAIN_POLICY_PARA para{};
    para.cbSize = sizeof para;
    para.dwFlags = CERT_CHAIN_POLICY_ALLOW_UNKNOWN_CA_FLAG | CERT_CHAIN_POLICY_IGNORE_ALL_NOT_TIME_VALID_FLAGS |
                   CERT_CHAIN_POLICY_IGNORE_WRONG_USAGE_FLAG | CERT_CHAIN_POLICY_IGNORE_ALL_REV_UNKNOWN_FLAGS;
    para.pvExtraPolicyPara = &ssl;
    CERT_CHAIN_POLICY_STATUS status{};
    status.cbSize = sizeof status;
    if (!CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &para, &status)) return GetLastError();
    return status.dwError;
}

// Chain status bits in the order a worker would put them right: who issued
// the certificate, then what it may be used for, then the rest (the host
// name comes between, see verify_server_certificate).
struct TrustReason {
    DWORD bits;
    const char* text;
};
constexpr DWORD kUnknownAuthority = CERT_TRUST_IS_UNTRUSTED_ROOT | CERT_TRUST_IS_PARTIAL_CHAIN | CERT_TRUST_IS_CYCLIC;
constexpr TrustReason kIssuerReasons[] = {
    {kUnknownAuthority, "no certificate authority trusted here issued it"},
    {CERT_TRUST_IS_EXPLICIT_DISTRUST, "its certificate authority is distrusted on this computer"},
    {CERT_TRUST_INVALID_BASIC_CONSTRAINTS, "its issuer is not a certificate authority"},
    {CERT_TRUST_INVALID_NAME_CONSTRAINTS | CERT_TRUST_HAS_NOT_SUPPORTED_NAME_CONSTRAINT |
         CERT_TRUST_HAS_NOT_DEFINED_NAME_CONSTRAINT | CERT_TRUST_HAS_NOT_PERMITTED_NAME_CONSTRAINT |
         CERT_TRUST_HAS_EXCLUDED_NAME_CONSTRAINT | CERT_TRUST_INVALID_POLICY_CONSTRAINTS,
     "its certificate authority is not allowed to issue it"},
    {CERT_TRUST_IS_NOT_VALID_FOR_USAGE, "it is not a server certificate"},
};
constexpr TrustReason kOtherReasons[] = {
    {CERT_TRUST_IS_REVOKED, "certificate has been revoked"},
    {CERT_TRUST_IS_NOT_SIGNATURE_VALID, "its signature does not verify"},
    {CERT_TRUST_INVALID_EXTENSION | CERT_TRUST_HAS_NOT_SUPPORTED_CRITICAL_EXT,
     "it carries an extension this computer cannot check"},
};
// Bits that say nothing against the certificate: revocation is not asked for.
constexpr DWORD kNotAgainst =
    CERT_TRUST_REVOCATION_STATUS_UNKNOWN | CERT_TRUST_IS_OFFLINE_REVOCATION | CERT_TRUST_IS_NOT_TIME_NESTED;

[[noreturn]] void refuse(const WsEndpoint& endpoint, const std::string& why) {
    throw ServerTrustError(link_failure(endpoint, why).what());
}

std::string authority_hint(const TrustAnchors& anchors) {
    return anchors.store() ? " (checked against ca-file \"" + anchors.ca_file() + "\")"
                           : " (a private certificate authority goes in the ca-file setting)";
}

// "expired" or "not yet valid" for the first element outside its validity.
std::string time_failure(const CERT_SIMPLE_CHAIN& chain, size_t last) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    for (size_t i = 0; i <= last; ++i) {
        const CERT_INFO* info = chain.rgpElement[i]->pCertContext->pCertInfo;
        if (CompareFileTime(&now, &info->NotBefore) < 0) return "certificate is not yet valid";
        if (CompareFileTime(&now, &info->NotAfter) > 0) return "certificate has expired";
    }
    return "certificate is outside its validity";
}

}  // namespace

TrustAnchors::TrustAnchors(const std::string& ca_file) : ca_file_(ca_file) {
    if (ca_file.empty()) return;
    const std::string pem = read_ca_file(ca_file);
    Store store(CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr));
    if (!store) throw std::runtime_error("no certificate store: " + system_error_text(GetLastError()));
    if (add_pem_certificates(pem, store.get()) == 0)
        throw std::invalid_argument(ca_file_failure(ca_file, "it holds no certificate in PEM form"));
    store_ = store.release();
}

TrustAnchors::~TrustAnchors() {
    if (store_) CertCloseStore(store_, 0);
}

bool TrustAnchors::holds(PCCERT_CONTEXT cert) const {
    if (!store_) return false;
    for (PCCERT_CONTEXT c = CertEnumCertificatesInStore(store_, nullptr); c; c = CertEnumCertificatesInStore(store_, c)) {
        if (c->cbCertEncoded == cert->cbCertEncoded &&
            std::memcmp(c->pbCertEncoded, cert->pbCertEncoded, c->cbCertEncoded) == 0) {
            CertFreeCertificateContext(c);
            return true;
        }
    }
    return false;
}

void verify_server_certificate(PCCERT_CONTEXT certificate, const WsEndpoint& endpoint, const TrustAnchors& anchors,
                               SocketChannel::Clock::time_point deadline) {
    // The chain is built from the certificates the server sent and, with a
    // ca-file, its authorities; the system's own stores are always searched
    // too, so the ca-file's authority must be found in the chain below.
    Store extra(CertOpenStore(CERT_STORE_PROV_COLLECTION, 0, 0, 0, nullptr));
    if (!extra) refuse(endpoint, "its certificate cannot be checked: " + system_error_text(GetLastError()));
    if (certificate->hCertStore) CertAddStoreToCollection(extra.get(), certificate->hCertStore, 0, 0);
    if (anchors.store()) CertAddStoreToCollection(extra.get(), anchors.store(), 0, 0);

    char server_auth[] = szOID_PKIX_KP_SERVER_AUTH;
    char* usages[] = {server_auth};
    CERT_CHAIN_PARA para{};
    para.cbSize = sizeof para;
    para.RequestedUsage.dwType = USAGE_MATCH_TYPE_AND;
    para.RequestedUsage.Usage.cUsageIdentifier = 1;
    para.RequestedUsage.Usage.rgpszUsageIdentifier = usages;
    // Missing intermediates and roots may be fetched on the system's trust,
    // within what is left of the attempt; a ca-file names all that counts.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SocketChannel::Clock::now());
    para.dwUrlRetrievalTimeout = static_cast<DWORD>(std::clamp<long long>(left.count(), 1, 10000));
    const DWORD flags = anchors.store() ? CERT_CHAIN_CACHE_ONLY_URL_RETRIEVAL : 0;
    const CERT_CHAIN_CONTEXT* built = nullptr;
    if (!CertGetCertificateChain(nullptr, certificate, nullptr, extra.get(), &para, flags, nullptr, &built))
        refuse(endpoint, "its certificate cannot be checked: " + system_error_text(GetLastError()));
    const Chain chain(built);
    const CERT_SIMPLE_CHAIN& simple = *chain->rgpChain[0];

    // The certificates that count: up to the ca-file's authority, which is
    // the root of trust here whether the system trusts it or not; or all.
    size_t last = simple.cElement - 1;
    DWORD status = 0;
    if (anchors.store()) {
        size_t found = simple.cElement;
        for (size_t i = 0; i < simple.cElement && found == simple.cElement; ++i)
            if (anchors.holds(simple.rgpElement[i]->pCertContext)) found = i;
        if (found == simple.cElement) {
            status = CERT_TRUST_IS_UNTRUSTED_ROOT;
        } else {
            last = found;
            for (size_t i = 0; i <= last; ++i) status |= simple.rgpElement[i]->TrustStatus.dwErrorStatus;
            status &= ~CERT_TRUST_IS_UNTRUSTED_ROOT;
        }
    } else {
        status = chain->TrustStatus.dwErrorStatus & kUnknownAuthority;
        for (size_t i = 0; i <= last; ++i) status |= simple.rgpElement[i]->TrustStatus.dwErrorStatus;
    }
    status &= ~kNotAgainst;

    const auto untrusted = [&](const std::string& why, const std::string& hint) {
        refuse(endpoint, "its certificate is not trusted: " + why + hint);
    };
    for (const TrustReason& r : kIssuerReasons)
        if (status & r.bits) untrusted(r.text, authority_hint(anchors));

    // The policy's other verdicts: what it finds beyond the checks here
    // (an authority it knows nothing of is the ca-file's, checked above).
    const std::string address = address_bytes(endpoint.host);
    const DWORD policy = address.empty() ? name_verdict(chain.get(), endpoint.host) : 0;
    const bool named = address.empty() ? policy != static_cast<DWORD>(CERT_E_CN_NO_MATCH)
                                       : made_out_to_address(certificate, address);
    if (!named)
        refuse(endpoint, "its certificate is not made out to \"" + endpoint.host +
                             "\" (the server setting must name the host as the certificate does)");

    for (const TrustReason& r : kOtherReasons)
        if (status & r.bits) untrusted(r.text, authority_hint(anchors));
    if (status & CERT_TRUST_IS_NOT_TIME_VALID)
        untrusted(time_failure(simple, last), " (if it should be valid, check this computer's date and time)");
    if (status != 0) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(status));
        untrusted(std::string("it does not verify (chain status ") + code + ")", authority_hint(anchors));
    }
    if (policy != 0 && policy != static_cast<DWORD>(CERT_E_UNTRUSTEDROOT) &&
        policy != static_cast<DWORD>(CERT_E_CHAINING))
        untrusted("it does not verify (" + system_error_text(policy) + ")", authority_hint(anchors));
}

}  // namespace nt
