// wss:// against the websockets package serving TLS with certificates made
// for the test, and against a hand-played server that fails the TLS handshake.
#include <gtest/gtest.h>

#include <future>

#include "loopback.h"
#include "test_certificates.h"
#include "tunnel/link/tls/tls_channel.h"
#include "tunnel/link/ws_client.h"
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
    };
    const Case cases[] = {
        {"IP address certificate", "ours", "IP:127.0.0.1", "127.0.0.1", true, ""},
        {"host name certificate", "ours", "DNS:localhost", "localhost", true, ""},
        {"another authority", "theirs", "IP:127.0.0.1", "127.0.0.1", true, "its certificate is not trusted"},
        {"only the system's authorities", "ours", "IP:127.0.0.1", "127.0.0.1", false, "its certificate is not trusted"},
        {"another host name", "ours", "DNS:tunnel.example", "127.0.0.1", true, "is not made out to \"127.0.0.1\""},
        {"an address for a name", "ours", "IP:127.0.0.1", "localhost", true, "is not made out to \"localhost\""},
        {"expired", "ours", "IP:127.0.0.1", "127.0.0.1", true, "certificate has expired", -30, -1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto server = certs.server("server" + std::to_string(++n), c.issuer, c.alt_names, c.from, c.to);
        WsPeerProcess peer({"--tls", server.cert, server.key});
        WsClient client(parse_ws_url(wss_url(c.host, peer.port())), kConnectTimeout, c.with_ca_file ? ours : "",
                        make_tls_connector);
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
        WsClient client(parse_ws_url(wss_url("127.0.0.1", server.port())), 30s, ca, make_tls_connector);
        std::atomic<bool> cancel{false};
        auto connecting = std::async(std::launch::async, [&] { return client.connect(cancel); });
        ASSERT_TRUE(server.accept());
        // The whole hello, so the hang-up is a clean close and not a reset.
        unsigned char header[5];
        ASSERT_TRUE(server.read_exactly(reinterpret_cast<char*>(header), sizeof header));
        EXPECT_EQ(header[0], 0x16);  // a TLS handshake record
        std::string hello((header[3] << 8) | header[4], '\0');
        ASSERT_TRUE(server.read_exactly(hello.data(), hello.size()));
        if (!c.server_writes.empty()) server.write(c.server_writes);
        server.hang_up();
        try {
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
    for (const std::string& ca_file : {certs.path("missing.pem"), server_key}) {
        try {
            WsClient client(parse_ws_url("wss://127.0.0.1:9/"), kConnectTimeout, ca_file, make_tls_connector);
            ADD_FAILURE() << ca_file << " was taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("ca-file setting \"" + ca_file + "\""), std::string::npos) << e.what();
        }
    }
}

// TLS that cannot be had (its module missing) fails each attempt with the
// reason, as a setting error for the user, and is tried again at the next.
TEST(WsTls, TlsThatCannotBeHadFailsEachAttemptUntilItCan) {
    TestCertificates certs;
    const std::string ca = certs.authority("ours");
    const auto server = certs.server("server", "ours", "IP:127.0.0.1");
    WsPeerProcess peer({"--tls", server.cert, server.key});
    int asked = 0;
    bool available = false;
    auto make_tls = [&](const std::string& ca_file) -> std::unique_ptr<TlsConnector> {
        ++asked;
        if (!available) throw LinkSetupError("cannot load TLS (norvane_tunnel_tls.so: no such file)");
        return make_tls_connector(ca_file);
    };
    WsClient client(parse_ws_url(wss_url("127.0.0.1", peer.port())), kConnectTimeout, ca, make_tls);
    std::atomic<bool> cancel{false};
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            client.connect(cancel);
            ADD_FAILURE() << "the link opened";
        } catch (const LinkSetupError& e) {
            EXPECT_NE(std::string(e.what()).find("norvane_tunnel_tls.so"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(asked, 3);
    available = true;
    auto connection = client.connect(cancel);
    ASSERT_TRUE(connection);
    connection->start([](std::string) {}, [] {});
    EXPECT_TRUE(peer.wait_event("open"));
    // Made once, then kept.
    connection->close();
    connection = client.connect(cancel);
    EXPECT_EQ(asked, 4);
}

TEST(WsTls, WssWithoutTlsIsASettingError) {
    EXPECT_THROW(WsClient(parse_ws_url("wss://127.0.0.1:9/")), std::invalid_argument);
    EXPECT_NO_THROW(WsClient(parse_ws_url("ws://127.0.0.1:9/")));
}

}  // namespace
