// wss:// against the websockets package serving TLS with certificates made
// for the test, and against a hand-played server that fails the TLS handshake.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <thread>
#include <vector>

#include "loopback.h"
#include "test_certificates.h"
#include "tunnel/link/transport/gnutls_tls_channel.h"
#include "tunnel/link/transport/ws_client.h"
#include "ws_peer_process.h"

using namespace nt;
using namespace nt::test;
using namespace std::chrono_literals;
using Json = nlohmann::json;

namespace {

std::string wss_url(const std::string& host, int port) { return "wss://" + host + ":" + std::to_string(port) + "/"; }

TEST(WsTls, ServerCertificateMustVerifyAndNameTheHost) {
    TestCertificates certs;
    const std::string ours = certs.authority("ours");
    certs.authority("theirs");
    struct Case {
        const char* what;
        const char* issuer;
        const char* alt_names;
        const char* host;  // as the server setting names it
        bool with_ca_file;
        const char* refusal;  // "" when the link opens
        long from = -1, to = 30;
        const char* purpose = GNUTLS_KP_TLS_WWW_SERVER;
    };
    const Case cases[] = {
        {"IP address certificate", "ours", "IP:127.0.0.1", "127.0.0.1", true, ""},
        {"host name certificate", "ours", "DNS:localhost", "localhost", true, ""},
        {"another authority", "theirs", "IP:127.0.0.1", "127.0.0.1", true, "its certificate is not trusted"},
        {"only the system's authorities", "ours", "IP:127.0.0.1", "127.0.0.1", false, "its certificate is not trusted"},
        {"another host name", "ours", "DNS:tunnel.example", "127.0.0.1", true, "is not made out to \"127.0.0.1\""},
        {"an address for a name", "ours", "IP:127.0.0.1", "localhost", true, "is not made out to \"localhost\""},
        {"expired", "ours", "IP:127.0.0.1", "127.0.0.1", true, "certificate has expired", -30, -1},
        {"a client certificate", "ours", "IP:127.0.0.1", "127.0.0.1", true, "it is not a server certificate", -1, 30,
         GNUTLS_KP_TLS_WWW_CLIENT},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto server = certs.server("server" + std::to_string(++n), c.issuer, c.alt_names, c.from, c.to, c.purpose);
        WsPeerProcess peer({"--tls", server.cert, server.key});
        WsClient client(parse_ws_url(wss_url(c.host, peer.port())), kConnectTimeout, c.with_ca_file ? ours : "");
        std::atomic<bool> cancel{false};
        if (*c.refusal) {
            try {
                client.connect(cancel);
                ADD_FAILURE() << "the link opened";
            } catch (const ServerTrustError& e) {
                EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
            }
            continue;
        }
        auto connection = client.connect(cancel);
        std::promise<std::string> first_text;
        connection->start([&](std::string text) { first_text.set_value(std::move(text)); }, [] {});
        auto open = peer.wait_event("open");
        ASSERT_TRUE(open);
        connection->send_text("LOGIN#RIV-EZERODIX#P##JN#STRUK");
        EXPECT_TRUE(peer.wait_event([](const Json& e) { return e["event"] == "recv" && e["text"] == "LOGIN#RIV-EZERODIX#P##JN#STRUK"; }));
        peer.command({{"send", "KODE_OTO#7788"}});
        auto text = first_text.get_future();
        ASSERT_EQ(text.wait_for(10s), std::future_status::ready);
        EXPECT_EQ(text.get(), "KODE_OTO#7788");
        // The name goes out as SNI; an address does not.
        auto sni = peer.wait_event("sni");
        ASSERT_TRUE(sni);
        EXPECT_EQ((*sni)["name"], std::string(c.host) == "localhost" ? Json("localhost") : Json(nullptr));
    }
}

TEST(WsTls, FailedTlsHandshakeIsAnOrdinaryFailure) {
    TestCertificates certs;
    const std::string ca = certs.authority("ours");
    struct Case {
        const char* what;
        std::string server_writes;  // before it hangs up
        const char* message;
    };
    const Case cases[] = {
        {"closes after the client's hello", "", "connection closed during the TLS handshake"},
        {"answers in plain HTTP", "HTTP/1.1 400 Bad Request\r\n\r\n", "TLS handshake failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawServer server;
        // The limit is long so that the hang-up, not the deadline, is what ends the attempt.
        WsClient client(parse_ws_url(wss_url("127.0.0.1", server.port())), 30s, ca);
        std::atomic<bool> cancel{false};
        // connect() blocks until the handshake ends, so it runs on another thread while this one
        // plays the server. Should an ASSERT leave early, the future's destructor still waits for
        // connect() to finish.
        auto connecting = std::async(std::launch::async, [&] { return client.connect(cancel); });
        ASSERT_TRUE(server.accept());
        // The whole hello, so the hang-up is a clean close and not a reset.
        ASSERT_TRUE(server.read_tls_handshake_record());
        if (!c.server_writes.empty()) server.write(c.server_writes);
        server.hang_up();
        try {
            // get() rethrows on this thread whatever connect() threw on the other one.
            connecting.get();
            ADD_FAILURE() << "the link opened";
        } catch (const ServerTrustError& e) {
            ADD_FAILURE() << "taken for a certificate refusal: " << e.what();
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(WsTls, CaFileThatGivesNoAuthorityIsASettingError) {
    TestCertificates certs;
    certs.authority("ours");
    const std::string server_key = certs.server("s", "ours", "IP:127.0.0.1").key;
    // One path does not exist; the other is a real file that holds a private key and no
    // certificate. Both must be refused by the constructor: connect() is never called, so nothing
    // needs to listen on the port in the URL.
    for (const std::string& ca_file : {certs.path("missing.pem"), server_key}) {
        try {
            WsClient client(parse_ws_url("wss://127.0.0.1:9/"), kConnectTimeout, ca_file);
            ADD_FAILURE() << ca_file << " was taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("ca-file setting \"" + ca_file + "\""), std::string::npos) << e.what();
        }
    }
}

// A server that takes the connection and never answers the hello holds the
// attempt no longer than its time limit, nor past a cancel.
TEST(WsTls, SilentServerEndsTheHandshakeAtTheDeadlineOrOnCancel) {
    TestCertificates certs;
    const std::string ca = certs.authority("ours");
    struct Case {
        const char* what;
        std::chrono::milliseconds timeout;
        std::chrono::milliseconds cancel_after;  // 0: no cancel
        const char* message;
    };
    // Each row leaves one way out within the 3 second bound below. The first ends by its 300 ms
    // limit; in the second the limit is 30 s, so only the cancel can end it in time.
    const Case cases[] = {
        {"time limit", 300ms, 0ms, "no answer in time"},
        {"cancel", 30s, 300ms, "attempt cancelled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawServer server;
        WsClient client(parse_ws_url(wss_url("127.0.0.1", server.port())), c.timeout, ca);
        std::atomic<bool> cancel{false};
        const auto start = std::chrono::steady_clock::now();
        auto connecting = std::async(std::launch::async, [&] { return client.connect(cancel); });
        ASSERT_TRUE(server.accept());
        if (c.cancel_after.count() > 0) {
            // The connection is already accepted, so the pause lets the client get into the
            // handshake and the cancel meets an attempt that is waiting for an answer.
            std::this_thread::sleep_for(c.cancel_after);
            cancel = true;
        }
        try {
            connecting.get();
            ADD_FAILURE() << "the link opened";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    }
}

// Writing to a server that has hung up fails the send; it must not raise
// SIGPIPE, which would end the whole station.
TEST(WsTls, SendingToADroppedServerFailsWithoutASignal) {
    TestCertificates certs;
    const std::string ca = certs.authority("ours");
    const auto server = certs.server("server", "ours", "IP:127.0.0.1");
    WsPeerProcess peer({"--tls", server.cert, server.key});
    WsClient client(parse_ws_url(wss_url("127.0.0.1", peer.port())), kConnectTimeout, ca);
    std::atomic<bool> cancel{false};
    // Not started: no receive thread sees the hang-up first, so the writes
    // below reach the dead socket.
    auto connection = client.connect(cancel);
    ASSERT_TRUE(peer.wait_event("open"));
    peer.command({{"drop", true}});
    // Waits until the peer reports the connection gone, so the writes start only after the drop.
    ASSERT_TRUE(peer.wait_event("closed"));
    try {
        // The first writes may succeed, since TCP takes them into the local buffer before it
        // learns that the other end is gone. The loop repeats them for about 2 seconds (100 times
        // 20 ms) until one fails.
        for (int i = 0; i < 100; ++i) {
            connection->send_text("PING#" + std::to_string(i));
            std::this_thread::sleep_for(20ms);
        }
        ADD_FAILURE() << "every send succeeded";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("sending to the tunnel server failed"), std::string::npos) << e.what();
    }
}

// The hello offers TLS 1.2 and newer only (its supported_versions list).
TEST(WsTls, HelloOffersNothingOlderThanTls12) {
    TestCertificates certs;
    const std::string ca = certs.authority("ours");
    RawServer server;
    WsClient client(parse_ws_url(wss_url("127.0.0.1", server.port())), 30s, ca);
    std::atomic<bool> cancel{false};
    auto connecting = std::async(std::launch::async, [&] { return client.connect(cancel); });
    ASSERT_TRUE(server.accept());
    const std::optional<std::string> hello = server.read_tls_handshake_record();
    ASSERT_TRUE(hello);
    const std::string& record = *hello;
    // Hanging up lets the connecting thread finish before the parsing, so a failed ASSERT below
    // does not wait out the 30 s limit.
    server.hang_up();
    EXPECT_THROW(connecting.get(), std::runtime_error);

    // ClientHello: type, length, version, random, then session id, cipher
    // suites and compression methods of their own lengths, then extensions.
    const auto byte = [&](size_t at) -> size_t {
        // The cast keeps bytes from 0x80 up from turning negative where char is signed. Past the
        // end the value is 0, so a short record never leads to a read outside it.
        return at < record.size() ? static_cast<unsigned char>(record[at]) : 0;
    };
    // TLS numbers are big-endian: the bytes 03 03 give 0x0303.
    const auto two = [&](size_t at) { return (byte(at) << 8) | byte(at + 1); };
    ASSERT_EQ(byte(0), 1u);
    // Skips 1 type byte, 3 length bytes, the version and the random, landing on the session id's
    // length at offset 38. The next three steps must keep their order, as each reads its length
    // where the one before stopped. A 32-byte session id, for example, moves the offset to 71.
    size_t at = 4 + 2 + 32;
    at += 1 + byte(at);
    at += 2 + two(at);
    at += 1 + byte(at);
    const size_t end = at + 2 + two(at);
    std::vector<size_t> offered;
    // Starts past the 2-byte total length. An extension is a 2-byte type, a 2-byte length and its
    // body, so one with a 5-byte body moves the offset by 9.
    for (at += 2; at + 4 <= end && at + 4 <= record.size(); at += 4 + two(at + 2)) {
        if (two(at) != 43) continue;  // supported_versions
        const size_t list = at + 4;
        // The body is a length byte followed by 2-byte versions: 04 03 04 03 03 yields 0x0304 and
        // 0x0303.
        for (size_t v = list + 1; v + 1 < list + 1 + byte(list); v += 2) offered.push_back(two(v));
    }
    // Without this check an empty list would let the version loop below pass without comparing
    // anything.
    ASSERT_FALSE(offered.empty()) << "no supported_versions extension";
    EXPECT_NE(std::find(offered.begin(), offered.end(), 0x0303u), offered.end()) << "TLS 1.2 is not offered";
    for (size_t version : offered) EXPECT_GE(version, 0x0303u) << std::hex << version;
}

}  // namespace
