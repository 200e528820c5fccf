// wss:// through Schannel against TLS WebSocket servers on the host (one
// per certificate case), and against hand-played servers that fail the TLS
// handshake.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "loopback.h"
#include "tunnel/link/transport/transport.h"
#include "tunnel/link/transport/ws_client.h"
#include "wss_servers.h"

using namespace nt;
using namespace nt::test;
using namespace std::chrono_literals;

namespace {

// The texts a connection delivers, waited for one at a time.
class Received {
public:
    // Fills the queue under the mutex, so a delivery thread may call this while the test waits in
    // next().
    void add(std::string text) {
        std::lock_guard lock(mutex_);
        texts_.push_back(std::move(text));
        arrived_.notify_all();
    }
    // Waits on a predicate, so a text that came before the call is returned at once and a spurious
    // wake-up is ignored. After the limit it gives nullopt, which equals no string: a lost message
    // fails the caller's EXPECT_EQ instead of hanging the test.
    std::optional<std::string> next(std::chrono::milliseconds limit = 10s) {
        std::unique_lock lock(mutex_);
        if (!arrived_.wait_for(lock, limit, [&] { return !texts_.empty(); })) return std::nullopt;
        std::string text = std::move(texts_.front());
        texts_.pop_front();
        return text;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::string> texts_;
};

// Turns one connection attempt into text the tests can match: "trust: " and the message for a
// ServerTrustError, "other: " and the message for another runtime_error, empty when the link
// opens. The trust handler stands first so that the broader one cannot take its errors. An
// exception of another type passes through to the test.
std::string refusal(WsClient& client) {
    std::atomic<bool> cancel{false};
    try {
        client.connect(cancel);
    } catch (const ServerTrustError& e) {
        return std::string("trust: ") + e.what();
    } catch (const std::runtime_error& e) {
        return std::string("other: ") + e.what();
    }
    return "";
}

TEST(WssLink, ServerCertificateMustVerifyAndNameTheHost) {
    WssServers servers;
    struct Case {
        const char* what;
        const char* server;
        const char* host;  // as the server setting names it
        const char* ca_file;  // in the servers' folder; "" for the system's authorities
        const char* refusal;  // "" when the link opens
    };
    // The SNI checks after the loop depend on these rows: adding, dropping or moving one that uses
    // the "ip" or "name" server changes the lists expected there.
    const Case cases[] = {
        {"IP address certificate", "ip", "127.0.0.1", "ours.pem", ""},
        {"through an intermediate authority the server sends", "via-intermediate", "127.0.0.1", "ours.pem", ""},
        {"the intermediate authority as the ca-file", "via-intermediate", "127.0.0.1", "intermediate.pem", ""},
        {"the intermediate as the ca-file, a server of its parent", "ip", "127.0.0.1", "intermediate.pem",
         "no certificate authority trusted here issued it (checked against ca-file"},
        {"host name certificate", "name", "localhost", "ours.pem", ""},
        {"another authority", "theirs", "127.0.0.1", "ours.pem", "no certificate authority trusted here issued it"},
        {"the ca-file's authority on the system's trust", "ip", "127.0.0.1", "",
         "no certificate authority trusted here issued it (a private certificate authority goes in the ca-file"},
        {"a self-signed server on the system's trust", "self-signed", "127.0.0.1", "",
         "no certificate authority trusted here issued it"},
        {"a name certificate for an address", "other-name", "127.0.0.1", "ours.pem", "is not made out to \"127.0.0.1\""},
        {"an address certificate for a name", "ip", "localhost", "ours.pem", "is not made out to \"localhost\""},
        {"another host name", "other-name", "localhost", "ours.pem", "is not made out to \"localhost\""},
        {"expired", "expired", "127.0.0.1", "ours.pem", "certificate has expired (if it should be valid, check"},
        {"not yet valid", "not-yet-valid", "127.0.0.1", "ours.pem", "certificate is not yet valid"},
        {"a client certificate", "client-only", "127.0.0.1", "ours.pem", "it is not a server certificate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WsEndpoint endpoint = parse_ws_url(servers.url(c.server, c.host));
        // An empty name must not go through file(), which would make it the path of the folder
        // itself.
        WsClient client(endpoint, kConnectTimeout, *c.ca_file ? servers.file(c.ca_file) : "");
        if (*c.refusal) {
            // Which server, then why.
            const std::string said = refusal(client);
            // The port is known only at run time, so the expected prefix is built from the parsed
            // endpoint.
            EXPECT_TRUE(said.starts_with("trust: tunnel server " + std::string(c.host) + ":" +
                                         std::to_string(endpoint.port) + ": "))
                << said;
            // Only a fragment is matched; several rows stop inside a parenthesis, which leaves the
            // rest of the message free to vary.
            EXPECT_NE(said.find(c.refusal), std::string::npos) << said;
            continue;
        }
        std::atomic<bool> cancel{false};
        auto connection = client.connect(cancel);
        Received received;
        connection->start([&](std::string text) { received.add(std::move(text)); }, [] {});
        // The server greets before the client has sent anything, so this text has to be taken off
        // the queue ahead of the echo.
        EXPECT_EQ(received.next(), "SUKSES#KONEKSI");
        // A TLS record carries at most 16384 bytes of plaintext, so these 40031 bytes need at
        // least three.
        const std::string login = "LOGIN#RIV-EZERODIX#P##JN#STRUK " + std::string(40000, 'x');  // several records
        connection->send_text(login);
        // The echo matches only if the long text crossed in both directions whole, in order and as
        // a single message.
        EXPECT_EQ(received.next(), "ECHO#" + login);
        connection->close();
    }
    // The name goes out as SNI; an address does not.
    EXPECT_EQ(servers.sni("name"), std::vector<std::string>({"localhost"}));
    // Four rows use this server: three by address, then one by name. Three of the four are refused
    // and still counted, since the name is in the client's hello, which comes before the
    // certificate is judged.
    EXPECT_EQ(servers.sni("ip"), std::vector<std::string>({"-", "-", "-", "localhost"}));
}

// TLS 1.2 and newer only. A server of TLS 1.3 only opens the link where the
// system's TLS has 1.3; where it does not, the refusal says what is missing.
TEST(WssLink, ProtocolsOlderThanTls12AreRefused) {
    WssServers servers;
    // The matching ca-file is given so that trust is not what stands in the way and the protocol
    // version decides.
    WsClient old_server(parse_ws_url(servers.url("tls11-only")), kConnectTimeout, servers.file("ours.pem"));
    const std::string said = refusal(old_server);
    // A version mismatch has to be reported as an ordinary failure, not as a certificate the
    // client distrusts.
    EXPECT_TRUE(said.starts_with("other: tunnel server 127.0.0.1:")) << said;
    EXPECT_NE(said.find("TLS handshake failed"), std::string::npos) << said;
    EXPECT_NE(said.find("the server must speak TLS 1.2 or newer"), std::string::npos) << said;

    WsClient new_server(parse_ws_url(servers.url("tls13-only")), kConnectTimeout, servers.file("ours.pem"));
    const std::string newer = refusal(new_server);
    // An empty string means the link opened, which is also a pass; the wording is checked only
    // after a refusal.
    if (!newer.empty()) {
        EXPECT_NE(newer.find("the server must speak TLS 1.2 or newer"), std::string::npos) << newer;
    }
}

TEST(WssLink, FailedTlsHandshakeIsAnOrdinaryFailure) {
    WssServers servers;
    struct Case {
        const char* what;
        std::string server_writes;  // before it hangs up
        const char* message;
    };
    const Case cases[] = {
        {"closes after the client's hello", "", "connection closed during the TLS handshake"},
        {"answers in plain HTTP", "HTTP/1.1 400 Bad Request\r\n\r\n",
         "TLS handshake failed: the server does not answer in TLS (it says \"HTTP/1.1 400 Bad Request\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new listener for each case, because hang_up() ends the previous exchange.
        RawServer server;
        WsClient client(parse_ws_url("wss://127.0.0.1:" + std::to_string(server.port()) + "/"), 30s,
                        servers.file("ours.pem"));
        // connect() blocks until the server side answers, and this thread plays the server, so the
        // attempt needs its own thread. The future is declared after the client and server: if an
        // ASSERT leaves early, its destructor waits for the task while both still exist.
        auto connecting = std::async(std::launch::async, [&] { return refusal(client); });
        ASSERT_TRUE(server.accept());
        // Waiting for the hello makes sure the client is already in the handshake when the
        // connection drops, which is the failure the messages describe.
        ASSERT_TRUE(server.read_tls_handshake_record());
        if (!c.server_writes.empty()) server.write(c.server_writes);
        server.hang_up();
        const std::string said = connecting.get();
        EXPECT_TRUE(said.starts_with("other: ")) << said;
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
    }
}

TEST(WssLink, CaFileThatGivesNoAuthorityIsASettingError) {
    WssServers servers;
    for (const std::string& ca_file : {servers.file("missing.pem"), servers.file("key-only.pem")}) {
        try {
            // The constructor itself has to throw. connect() is never called, so the port in this
            // address is not dialled.
            WsClient client(parse_ws_url("wss://127.0.0.1:9/"), kConnectTimeout, ca_file);
            ADD_FAILURE() << ca_file << " was taken";
        } catch (const std::invalid_argument& e) {
            // The message must quote the whole path, so the user can see which setting to correct.
            // Only invalid_argument is caught; another exception type fails the test.
            EXPECT_NE(std::string(e.what()).find("ca-file setting \"" + ca_file + "\""), std::string::npos) << e.what();
        }
    }
}

// A server that takes the connection and never answers the hello holds the
// attempt no longer than its time limit, nor past a cancel.
TEST(WssLink, SilentServerEndsTheHandshakeAtTheDeadlineOrOnCancel) {
    struct Case {
        const char* what;
        std::chrono::milliseconds timeout;
        std::chrono::milliseconds cancel_after;  // 0: no cancel
        const char* message;
    };
    // Each row leaves one way out: the first has no cancel, and the second has a 30 s limit, so
    // only the cancel can end it within the 3 s checked below.
    const Case cases[] = {
        {"time limit", 300ms, 0ms, "no answer in time"},
        {"cancel", 30s, 300ms, "attempt cancelled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawServer server;
        // No ca-file is needed, as the handshake never gets as far as a certificate.
        WsClient client(parse_ws_url("wss://127.0.0.1:" + std::to_string(server.port()) + "/"), c.timeout);
        std::atomic<bool> cancel{false};
        const auto start = std::chrono::steady_clock::now();
        auto connecting = std::async(std::launch::async, [&] { return client.connect(cancel); });
        // After this the server neither reads nor writes, so the hello stays unanswered.
        ASSERT_TRUE(server.accept());
        if (c.cancel_after.count() > 0) {
            std::this_thread::sleep_for(c.cancel_after);
            cancel = true;
        }
        try {
            connecting.get();
            ADD_FAILURE() << "the link opened";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // Both cases should end after about 300 ms; 3 s leaves room for a slow machine yet stays
        // far below the 30 s limit.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    }
}

// The hello offers TLS 1.2 and newer only: its supported_versions list
// when it has one, else its own version field.
TEST(WssLink, HelloOffersNothingOlderThanTls12) {
    RawServer server;
    WsClient client(parse_ws_url("wss://127.0.0.1:" + std::to_string(server.port()) + "/"), 30s);
    std::atomic<bool> cancel{false};
    auto connecting = std::async(std::launch::async, [&] { return client.connect(cancel); });
    ASSERT_TRUE(server.accept());
    const std::optional<std::string> hello = server.read_tls_handshake_record();
    ASSERT_TRUE(hello);
    const std::string& record = *hello;
    // Hanging up makes the pending connect() fail now; otherwise get() below could wait for the 30
    // s limit.
    server.hang_up();
    EXPECT_THROW(connecting.get(), std::runtime_error);

    // ClientHello: type, length, version, random, then session id, cipher
    // suites and compression methods of their own lengths, then extensions.
    const auto byte = [&](size_t at) -> size_t {
        return at < record.size() ? static_cast<unsigned char>(record[at]) : 0;
    };
    // Numbers in the handshake are big-endian: bytes 03 03 give 0x0303, which is TLS 1.2. Reads
    // beyond the record count as 0, so a short hello cannot lead outside the string.
    const auto two = [&](size_t at) { return (byte(at) << 8) | byte(at + 1); };
    // Type 1 is ClientHello; the offsets below hold for that message only. The record's own header
    // is not part of this string.
    ASSERT_EQ(byte(0), 1u);
    // The version follows one type byte and three length bytes.
    const size_t legacy_version = two(4);
    // Offset 38 is the length byte of the session id. A 32-byte id, for example, moves `at` from
    // 38 to 71, where the cipher suites' two-byte length stands.
    size_t at = 4 + 2 + 32;
    at += 1 + byte(at);
    at += 2 + two(at);
    at += 1 + byte(at);
    const size_t end = at + 2 + two(at);
    std::vector<size_t> offered;
    // Each extension is a two-byte type, a two-byte length and a body, so the step is 4 plus that
    // length. The second bound stops the walk if the stated total exceeds what was read.
    for (at += 2; at + 4 <= end && at + 4 <= record.size(); at += 4 + two(at + 2)) {
        if (two(at) != 43) continue;  // supported_versions
        const size_t list = at + 4;
        // The body is a one-byte length and then two-byte versions: 04 03 04 03 03 yields 0x0304
        // and 0x0303.
        for (size_t v = list + 1; v + 1 < list + 1 + byte(list); v += 2) offered.push_back(two(v));
    }
    if (offered.empty()) offered.push_back(legacy_version);
    EXPECT_NE(std::find(offered.begin(), offered.end(), 0x0303u), offered.end()) << "TLS 1.2 is not offered";
    for (size_t version : offered) EXPECT_GE(version, 0x0303u) << std::hex << version;
}

}  // namespace
