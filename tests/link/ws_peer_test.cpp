// The client against an independent WebSocket implementation (the Python
// websockets package), and the whole link against it on loopback.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "loopback.h"
#include "recording_view.h"
#include "test_certificates.h"
#include "tests/support/manual_event_loop.h"
#include "tunnel/link/protocol/server_link.h"
#include "tunnel/link/transport/gnutls_tls_channel.h"
#include "tunnel/link/transport/ws_client.h"
#include "ws_peer_process.h"

using namespace nt;
using namespace nt::test;
using namespace std::chrono_literals;
using Json = nlohmann::json;

namespace {

// Gathers what the connection's handlers deliver so that the test thread can wait for it. The
// handlers and wait() share one mutex, which guards both the texts and the close count.
struct Received {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> texts;
    int closes = 0;

    Connection::TextHandler on_text() {
        return [this](std::string text) {
            std::lock_guard lock(mutex);
            texts.push_back(std::move(text));
            changed.notify_all();
        };
    }
    Connection::CloseHandler on_close() {
        return [this] {
            std::lock_guard lock(mutex);
            ++closes;
            changed.notify_all();
        };
    }
    // The predicate is called with the mutex held, so it can read texts and closes directly but
    // must not lock again. After 10 seconds the result is whatever the predicate last gave, so a
    // timeout comes back as false and does not hang the test.
    bool wait(const std::function<bool()>& done) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, done);
    }
};

// The text is captured by value because the matcher is used after the argument may be gone. The
// event name is compared first: "text" is then looked up only on "recv" events, as a const Json
// must not be indexed with a key it lacks.
std::function<bool(const Json&)> received_text(const std::string& text) {
    return [text](const Json& e) { return e["event"] == "recv" && e["text"] == text; };
}

TEST(WsPeer, HandshakeFramesPingAndCloseAgainstWebsockets) {
    WsPeerProcess peer;
    WsClient client(parse_ws_url(peer.url()));
    std::atomic<bool> cancel{false};
    auto connection = client.connect(cancel);
    Received got;
    connection->start(got.on_text(), got.on_close());
    auto open = peer.wait_event("open");
    ASSERT_TRUE(open);
    EXPECT_EQ((*open)["path"], "/");

    connection->send_text("LOGIN#RIV-EZERODIX#P##JN#STRUK");
    EXPECT_TRUE(peer.wait_event(received_text("LOGIN#RIV-EZERODIX#P##JN#STRUK")));

    // One message in three fragments has to reach the handler as a single text, "CETAK_NOTA#9" +
    // "###=>" + "{"a":1}". The ping that follows adds no entry to the texts, which is why the odd
    // text is expected at index 1.
    peer.command({{"fragments", {"CETAK_NOTA#9", "###=>", "{\"a\":1}"}}});
    peer.command({{"ping", "hb"}});
    peer.command({{"send_invalid_utf8", "4c494e4b454423ff"}});  // "LINKED#" then a byte no UTF-8 text has
    ASSERT_TRUE(got.wait([&] { return got.texts.size() >= 2; }));
    EXPECT_EQ(got.texts[0], "CETAK_NOTA#9###=>{\"a\":1}");
    EXPECT_EQ(got.texts[1], "LINKED#\xff");
    EXPECT_TRUE(peer.wait_event("pong"));

    connection->send_text("still open");  // the odd text did not end the link
    EXPECT_TRUE(peer.wait_event(received_text("still open")));

    peer.command({{"close", 1000}});
    auto closed = peer.wait_event("closed");
    ASSERT_TRUE(closed);
    EXPECT_EQ((*closed)["code"], 1000);  // our close frame answered theirs
    ASSERT_TRUE(got.wait([&] { return got.closes == 1; }));
    // Searches the whole event list at the end, so an error the peer reported during any earlier
    // step fails the test too.
    EXPECT_TRUE(peer.events().end() ==
                std::find_if(peer.events().begin(), peer.events().end(), [](const Json& e) { return e["event"] == "error"; }));
}

// The whole link over plain TCP and over TLS (a certificate for 127.0.0.1
// from an authority made for the test).
class LinkOverSocketTest : public ::testing::TestWithParam<bool> {
protected:
    bool tls() const { return GetParam(); }

    // Options for the peer, with its certificate when the link runs over TLS.
    std::vector<std::string> peer_options(std::vector<std::string> options) {
        if (tls()) {
            // Besides extending the options this stores the authority's file, which start() hands
            // to the client. It therefore has to run before start(); over plain TCP the path stays
            // empty.
            ca_file_ = certs_.authority("ca");
            const auto server = certs_.server("server", "ca", "IP:127.0.0.1");
            options.insert(options.end(), {"--tls", server.cert, server.key});
        }
        return options;
    }
    void start(int port) {
        const std::string url = std::string(tls() ? "wss" : "ws") + "://127.0.0.1:" + std::to_string(port) + "/";
        // The client is made before the link, which is given a reference to it.
        client_ = std::make_unique<WsClient>(parse_ws_url(url), kConnectTimeout, ca_file_);
        link_ = std::make_unique<ServerLink>(loop_, *client_, view_, printer_,
                                             LinkIdentity{"RIV-EZERODIM1", {"Kasir"}, {"STRUK"}});
        link_->start();
    }
    // Runs after the test body, so the peer, a local there, is already gone. The loop, view,
    // printer and client that the link was given are still alive at this point.
    void TearDown() override { link_.reset(); }

    // Real threads do real work while the virtual clock moves on idle.
    bool until(const std::function<bool()>& done) { return loop_.run_until_advancing(done, 100ms, 10s); }

    TestCertificates certs_;
    std::string ca_file_;
    ManualEventLoop loop_;
    RecordingView view_;
    RecordingPrinter printer_;
    std::unique_ptr<WsClient> client_;
    std::unique_ptr<ServerLink> link_;
};

INSTANTIATE_TEST_SUITE_P(PlainAndTls, LinkOverSocketTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Tls" : "Plain"; });

TEST_P(LinkOverSocketTest, LogsInOnEveryGreetingAndAcknowledgesPrints) {
    WsPeerProcess peer(peer_options({"--greet", "--answer-login", "LINKED#Toko Maju"}));
    start(peer.port());
    // Built from the identity in start(): the name, then "Kasir" after "#P#" and "STRUK" after
    // "#JN#".
    const std::string login = "LOGIN#RIV-EZERODIM1#P#Kasir#JN#STRUK";
    ASSERT_TRUE(until([&] { return link_->state() == LinkState::Connected; }));
    ASSERT_TRUE(peer.wait_event(received_text(login)));
    EXPECT_EQ(view_.linked_texts, (std::vector<std::string>{"Toko Maju"}));

    peer.command({{"send", "SUKSES#KONEKSI"}});
    EXPECT_TRUE(peer.wait_event(received_text(login)));

    peer.command({{"send", "CETAK_NOTA#T7###=>{\"x\":\"\xc3\xa9\"}"}});
    // The test turns the event loop only inside until(), so the print is driven here before the
    // acknowledgement is awaited from the peer. The document is what follows "###=>", with its
    // two-byte UTF-8 character unchanged.
    ASSERT_TRUE(until([&] { return printer_.documents.size() == 1; }));
    EXPECT_TRUE(peer.wait_event(received_text("CETAK_NOTA_SUKSES")));
    EXPECT_EQ(printer_.documents[0], "{\"x\":\"\xc3\xa9\"}");
}

TEST_P(LinkOverSocketTest, ServerClosingOrDroppingLeadsToReconnect) {
    WsPeerProcess peer(peer_options({"--greet", "--answer-login", "KODE_OTO#5511"}));
    start(peer.port());
    ASSERT_TRUE(until([&] { return link_->state() == LinkState::Connected; }));

    peer.command({{"close", 1001}});
    auto closed = peer.wait_event("closed");
    ASSERT_TRUE(closed);
    EXPECT_EQ((*closed)["code"], 1001);
    // Connected alone could still be the old connection's state. Each login is answered with a
    // pairing code, so the number of codes tells the connections apart: 1 at first, 2 after the
    // close, 3 after the drop.
    ASSERT_TRUE(until([&] { return link_->state() == LinkState::Connected && view_.pairing_codes.size() == 2; }));
    EXPECT_TRUE(peer.wait_event([](const Json& e) { return e["event"] == "open" && e["n"] == 2; }));

    peer.command({{"drop", true}});  // no closing handshake: a read error
    ASSERT_TRUE(until([&] { return view_.pairing_codes.size() == 3; }));
    EXPECT_TRUE(peer.wait_event([](const Json& e) { return e["event"] == "open" && e["n"] == 3; }));
    EXPECT_TRUE(view_.errors.empty());
}

TEST_P(LinkOverSocketTest, RefusingServerIsRetriedEveryTickWithoutAMessage) {
    // Called only for its side effect of setting ca_file_; the returned options are not needed
    // because no peer is started.
    if (tls()) peer_options({});  // the authority to trust
    start(free_port());
    auto connecting_shows = [&] { return std::count(view_.states.begin(), view_.states.end(), LinkState::Connecting); };
    ASSERT_TRUE(until([&] { return connecting_shows() >= 4; }));
    EXPECT_TRUE(view_.errors.empty());
    // States must alternate strictly. The bound leaves out an attempt still under way: with seven
    // entries the pairs at 0, 2 and 4 are checked and the last Connecting is left alone.
    for (size_t i = 0; i + 1 < view_.states.size(); i += 2) {
        EXPECT_EQ(view_.states[i], LinkState::Connecting);
        EXPECT_EQ(view_.states[i + 1], LinkState::Disconnected);
    }
}

}  // namespace
