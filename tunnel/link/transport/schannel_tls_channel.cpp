#include "tunnel/link/transport/schannel_tls_channel.h"

// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
// clang-format on

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "tunnel/platform/windows/wide_text.h"
#include "tunnel/link/transport/transport.h"

namespace nt {
namespace {

// The protocols older than TLS 1.2, refused on every link.
constexpr DWORD kOldProtocols = SP_PROT_SSL2 | SP_PROT_SSL3 | SP_PROT_TLS1_0 | SP_PROT_TLS1_1;

// The server's certificate is checked by verify_server_certificate; no
// client certificate is ever offered.
constexpr DWORD kCredentialFlags = SCH_CRED_MANUAL_CRED_VALIDATION | SCH_CRED_NO_DEFAULT_CREDS | SCH_USE_STRONG_CRYPTO;

constexpr ULONG kContextRequest = ISC_REQ_SEQUENCE_DETECT | ISC_REQ_REPLAY_DETECT | ISC_REQ_CONFIDENTIALITY |
                                  ISC_REQ_EXTENDED_ERROR | ISC_REQ_ALLOCATE_MEMORY | ISC_REQ_STREAM |
                                  ISC_REQ_USE_SUPPLIED_CREDS | ISC_REQ_MANUAL_CRED_VALIDATION;

// The system's text for a security status, with its code for a support call.
std::string status_text(SECURITY_STATUS status) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(status));
    std::string text = system_error_text(static_cast<unsigned long>(status));
    return text.empty() ? std::string("error ") + code : text + " (" + code + ")";
}

// The usual cause when a reachable server and this computer fail to agree.
constexpr const char* kVersionHint = "; the server must speak TLS 1.2 or newer";

// Why a handshake step failed, in words an integrator can act on.
std::string handshake_failure(SECURITY_STATUS status) {
    switch (status) {
    case SEC_E_ALGORITHM_MISMATCH:
    case SEC_E_UNSUPPORTED_FUNCTION:
        return "the server and this computer have no TLS version or cipher in common (" + status_text(status) + ")" +
               kVersionHint;
    case SEC_I_INCOMPLETE_CREDENTIALS:
    case SEC_E_INCOMPLETE_CREDENTIALS:
        return "the server asks for a client certificate, which this station does not have";
    default:
        return status_text(status) + kVersionHint;
    }
}

bool is_ip_address(const std::string& host) {
    in6_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1 || inet_pton(AF_INET6, host.c_str(), &address) == 1;
}

// A context-allocated buffer, freed with the context's allocator.
struct ContextBuffer {
    SecBuffer buffer{0, SECBUFFER_TOKEN, nullptr};
    ~ContextBuffer() {
        if (buffer.pvBuffer) FreeContextBuffer(buffer.pvBuffer);
    }
    std::string_view bytes() const {
        return buffer.pvBuffer ? std::string_view(static_cast<const char*>(buffer.pvBuffer), buffer.cbBuffer)
                               : std::string_view();
    }
};

// A TLS record starts with a content type from 20 to 24 and the major
// version 3; anything else is a server that does not speak TLS.
bool starts_like_tls(const std::string& bytes) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.empty()) return true;
    if (byte(0) < 20 || byte(0) > 24) return false;
    return bytes.size() < 2 || byte(1) == 3;
}

std::string printable_start(const std::string& bytes) {
    std::string out;
    for (char c : bytes.substr(0, 24)) {
        if (c == '\r' || c == '\n') break;
        out.push_back(c >= 32 && c < 127 ? c : '?');
    }
    return out;
}

// What the session left after the bytes it took: the trailing cbBuffer
// bytes of the input, named by a SECBUFFER_EXTRA entry.
std::string extra_of(const SecBuffer* buffers, ULONG count, const std::string& input) {
    for (ULONG i = 0; i < count; ++i)
        if (buffers[i].BufferType == SECBUFFER_EXTRA && buffers[i].cbBuffer > 0 && buffers[i].cbBuffer <= input.size())
            return input.substr(input.size() - buffers[i].cbBuffer);
    return {};
}

}  // namespace

SchannelCredentials::SchannelCredentials() {
    // SCH_CREDENTIALS where the system knows it (TLS 1.3 only comes this
    // way), else the older SCHANNEL_CRED limited to TLS 1.2. A system that
    // takes SCH_CREDENTIALS but not its list of refused protocols (Wine)
    // gets the older form too.
    TLS_PARAMETERS parameters{};
    parameters.grbitDisabledProtocols = kOldProtocols;
    SCH_CREDENTIALS credentials{};
    credentials.dwVersion = SCH_CREDENTIALS_VERSION;
    credentials.dwFlags = kCredentialFlags;
    credentials.cTlsParameters = 1;
    credentials.pTlsParameters = &parameters;
    wchar_t package[] = UNISP_NAME_W;
    SECURITY_STATUS status = AcquireCredentialsHandleW(nullptr, package, SECPKG_CRED_OUTBOUND, nullptr, &credentials,
                                                       nullptr, nullptr, &handle_, nullptr);
    if (status == SEC_E_OK) {
        SecPkgCred_SupportedProtocols protocols{};
        if (QueryCredentialsAttributesW(&handle_, SECPKG_ATTR_SUPPORTED_PROTOCOLS, &protocols) != SEC_E_OK ||
            !(protocols.grbitProtocol & kOldProtocols))
            return;
        FreeCredentialsHandle(&handle_);
    }
    SCHANNEL_CRED older{};
    older.dwVersion = SCHANNEL_CRED_VERSION;
    older.grbitEnabledProtocols = SP_PROT_TLS1_2_CLIENT;
    older.dwFlags = kCredentialFlags;
    status = AcquireCredentialsHandleW(nullptr, package, SECPKG_CRED_OUTBOUND, nullptr, &older, nullptr, nullptr,
                                       &handle_, nullptr);
    if (status != SEC_E_OK)
        throw std::runtime_error("TLS 1.2 is not available on this computer (Schannel: " + status_text(status) + ")");
}

SchannelCredentials::~SchannelCredentials() { FreeCredentialsHandle(&handle_); }

SchannelChannel::SchannelChannel(std::unique_ptr<TcpChannel> tcp, SchannelCredentials& credentials,
                                 const TrustAnchors& anchors, WsEndpoint endpoint)
    : tcp_(std::move(tcp)), credentials_(credentials), anchors_(anchors), endpoint_(std::move(endpoint)) {}

SchannelChannel::~SchannelChannel() {
    if (has_context_) DeleteSecurityContext(&context_);
}

void SchannelChannel::handshake(Clock::time_point deadline, const std::atomic<bool>& cancel) {
    std::lock_guard lock(mutex_);
    // SNI and the session cache go by the name; an address is not sent.
    std::wstring target = is_ip_address(endpoint_.host) ? std::wstring() : to_wide(endpoint_.host);
    SEC_WCHAR* target_name = target.empty() ? nullptr : target.data();
    bool read_first = false;
    for (;;) {
        if (read_first && !tcp_->receive_some(incoming_, deadline, cancel))
            throw link_failure(endpoint_, std::string("connection closed during the TLS handshake") + kVersionHint);
        if (!starts_like_tls(incoming_))
            throw link_failure(endpoint_, "TLS handshake failed: the server does not answer in TLS (it says \"" +
                                              printable_start(incoming_) +
                                              "\"; is it a ws:// server?)");
        std::string token;
        const SECURITY_STATUS status = step_context(target_name, token);
        if (status == SEC_E_INCOMPLETE_MESSAGE) {
            read_first = true;
            continue;
        }
        if (status != SEC_E_OK && status != SEC_I_CONTINUE_NEEDED) {
            // The alert the context made, for the server's log; the refusal is ours.
            if (!token.empty()) {
                try {
                    tcp_->send_all(token, deadline, cancel);
                } catch (const std::runtime_error&) {
                }
            }
            throw link_failure(endpoint_, "TLS handshake failed: " + handshake_failure(status));
        }
        if (!token.empty()) tcp_->send_all(token, deadline, cancel);
        if (status == SEC_E_OK) break;
        read_first = incoming_.empty();
    }
    // What follows the handshake in incoming_ is the first application data.
    SECURITY_STATUS status = QueryContextAttributesW(&context_, SECPKG_ATTR_STREAM_SIZES, &sizes_);
    if (status != SEC_E_OK) throw link_failure(endpoint_, "TLS handshake failed: " + status_text(status));
    check_protocol();

    PCCERT_CONTEXT certificate = nullptr;
    status = QueryContextAttributesW(&context_, SECPKG_ATTR_REMOTE_CERT_CONTEXT, &certificate);
    if (status != SEC_E_OK || !certificate)
        throw ServerTrustError(link_failure(endpoint_, "it presented no certificate").what());
    try {
        verify_server_certificate(certificate, endpoint_, anchors_, deadline);
    } catch (...) {
        CertFreeCertificateContext(certificate);
        throw;
    }
    CertFreeCertificateContext(certificate);
}

// The credential refuses the old protocols already; this holds the line on
// a system that would not.
void SchannelChannel::check_protocol() {
    SecPkgContext_ConnectionInfo info{};
    if (QueryContextAttributesW(&context_, SECPKG_ATTR_CONNECTION_INFO, &info) != SEC_E_OK) return;
    if (info.dwProtocol & kOldProtocols)
        throw link_failure(endpoint_, std::string("TLS handshake failed: the server chose a version older than TLS 1.2") +
                                          kVersionHint);
}

std::string SchannelChannel::encrypt(std::string_view data) {
    std::string records;
    while (!data.empty()) {
        const size_t n = std::min<size_t>(data.size(), sizes_.cbMaximumMessage);
        std::string record(sizes_.cbHeader + n + sizes_.cbTrailer, '\0');
        std::memcpy(record.data() + sizes_.cbHeader, data.data(), n);
        SecBuffer buffers[4] = {
            {sizes_.cbHeader, SECBUFFER_STREAM_HEADER, record.data()},
            {static_cast<ULONG>(n), SECBUFFER_DATA, record.data() + sizes_.cbHeader},
            {sizes_.cbTrailer, SECBUFFER_STREAM_TRAILER, record.data() + sizes_.cbHeader + n},
            {0, SECBUFFER_EMPTY, nullptr},
        };
        SecBufferDesc desc{SECBUFFER_VERSION, 4, buffers};
        const SECURITY_STATUS status = EncryptMessage(&context_, 0, &desc, 0);
        if (status != SEC_E_OK) throw std::runtime_error(status_text(status));
        records.append(record.data(), buffers[0].cbBuffer + buffers[1].cbBuffer + buffers[2].cbBuffer);
        data.remove_prefix(n);
    }
    return records;
}

void SchannelChannel::decrypt_pending() {
    while (!incoming_.empty() && !closed_) {
        SecBuffer buffers[4] = {
            {static_cast<ULONG>(incoming_.size()), SECBUFFER_DATA, incoming_.data()},
            {0, SECBUFFER_EMPTY, nullptr},
            {0, SECBUFFER_EMPTY, nullptr},
            {0, SECBUFFER_EMPTY, nullptr},
        };
        SecBufferDesc desc{SECBUFFER_VERSION, 4, buffers};
        const SECURITY_STATUS status = DecryptMessage(&context_, &desc, 0, nullptr);
        if (status == SEC_E_INCOMPLETE_MESSAGE) return;
        if (status == SEC_I_CONTEXT_EXPIRED) {  // the server's close_notify
            closed_ = true;
            incoming_.clear();
            return;
        }
        if (status != SEC_E_OK && status != SEC_I_RENEGOTIATE) {
            closed_ = true;
            throw std::runtime_error(status_text(status));
        }
        // Decrypted in place: the text is taken before incoming_ changes.
        for (const SecBuffer& b : buffers)
            if (b.BufferType == SECBUFFER_DATA && b.cbBuffer > 0 && b.pvBuffer)
                plain_.append(static_cast<const char*>(b.pvBuffer), b.cbBuffer);
        incoming_ = extra_of(buffers, 4, incoming_);
        if (status == SEC_I_RENEGOTIATE) continue_handshake();
    }
}

SECURITY_STATUS SchannelChannel::step_context(SEC_WCHAR* target_name, std::string& token) {
    SecBuffer in[2] = {{static_cast<ULONG>(incoming_.size()), SECBUFFER_TOKEN, incoming_.data()},
                       {0, SECBUFFER_EMPTY, nullptr}};
    SecBufferDesc in_desc{SECBUFFER_VERSION, 2, in};
    ContextBuffer out;
    SecBufferDesc out_desc{SECBUFFER_VERSION, 1, &out.buffer};
    ULONG attributes = 0;
    const SECURITY_STATUS status =
        InitializeSecurityContextW(credentials_.handle(), has_context_ ? &context_ : nullptr, target_name,
                                   kContextRequest, 0, 0, has_context_ ? &in_desc : nullptr, 0, &context_,
                                   &out_desc, &attributes, nullptr);
    token.assign(out.bytes());
    if (status == SEC_E_OK || status == SEC_I_CONTINUE_NEEDED) {
        has_context_ = true;
        incoming_ = extra_of(in, 2, incoming_);
    }
    return status;
}

void SchannelChannel::continue_handshake() {
    std::string token;
    const SECURITY_STATUS status = step_context(nullptr, token);
    if (status != SEC_E_OK && status != SEC_I_CONTINUE_NEEDED && status != SEC_E_INCOMPLETE_MESSAGE) {
        closed_ = true;
        throw std::runtime_error(handshake_failure(status));
    }
    if (!token.empty()) tcp_->send(token);
}

void SchannelChannel::send_all(std::string_view data, Clock::time_point deadline, const std::atomic<bool>& cancel) {
    std::lock_guard lock(mutex_);
    std::string records;
    try {
        records = encrypt(data);
    } catch (const std::runtime_error& e) {
        throw link_failure(endpoint_, std::string("sending the handshake failed: ") + e.what());
    }
    tcp_->send_all(records, deadline, cancel);
}

bool SchannelChannel::receive_some(std::string& buffer, Clock::time_point deadline, const std::atomic<bool>& cancel) {
    std::lock_guard lock(mutex_);
    for (;;) {
        try {
            decrypt_pending();
        } catch (const std::runtime_error& e) {
            throw link_failure(endpoint_, std::string("reading the handshake failed: ") + e.what());
        }
        if (!plain_.empty()) {
            buffer += plain_;
            plain_.clear();
            return true;
        }
        if (closed_ || !tcp_->receive_some(incoming_, deadline, cancel)) return false;
    }
}

void SchannelChannel::open() { tcp_->open(); }

size_t SchannelChannel::receive(char* data, size_t size) {
    char chunk[16 * 1024 + 512];
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (!plain_.empty()) {
                const size_t n = std::min(size, plain_.size());
                std::memcpy(data, plain_.data(), n);
                plain_.erase(0, n);
                return n;
            }
            if (closed_) return 0;
        }
        if (shut_) return 0;
        // The wait for the socket holds no lock, so senders go on meanwhile.
        const size_t got = tcp_->receive(chunk, sizeof chunk);
        if (got == 0) return 0;
        std::lock_guard lock(mutex_);
        incoming_.append(chunk, got);
        try {
            decrypt_pending();
        } catch (const std::runtime_error&) {
            closed_ = true;  // the text that did decrypt is still delivered
        }
    }
}

void SchannelChannel::send(std::string_view data) {
    std::lock_guard lock(mutex_);
    if (shut_ || closed_) throw std::runtime_error("connection to the tunnel server is closed");
    std::string records;
    try {
        records = encrypt(data);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(std::string("sending to the tunnel server failed: ") + e.what());
    }
    tcp_->send(records);
}

void SchannelChannel::shutdown() {
    shut_ = true;
    tcp_->shutdown();
}

}  // namespace nt
