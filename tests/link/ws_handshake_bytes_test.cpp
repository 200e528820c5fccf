// The opening handshake byte for byte, against a hand-played server.
#include <gtest/gtest.h>

#include <future>
#include <regex>

#include "loopback.h"
#include "tunnel/link/transport/ws_client.h"
#include "tunnel/link/transport/ws_handshake.h"

using namespace nt;
using namespace nt::test;
using namespace std::chrono_literals;

namespace {

// Sixteen bytes in Base64 are 22 characters and "==". Returns an empty string when no such line is
// found, which a caller can test for.
std::string key_of(const std::string& head) {
    std::smatch m;
    static const std::regex key_line("Sec-WebSocket-Key: ([A-Za-z0-9+/]{22}==)\r\n");
    return std::regex_search(head, m, key_line) ? m[1].str() : "";
}

// A hand-played server and a client connecting to it in the background.
struct HandPlayed {
    RawServer server;
    // Needs the server's port, so server must stay declared above it. The 30 s limit is far longer
    // than the waits in the cancelling test.
    WsClient client{parse_ws_url("ws://127.0.0.1:" + std::to_string(server.port()) + "/"), 30s};
    std::atomic<bool> cancel{false};
    // Connects on its own thread, since the test has to answer as the server meanwhile. The task
    // uses this object, so the future must not outlive it; declared after it, the future is
    // destroyed first and waits for the task.
    std::future<std::unique_ptr<Connection>> connect() {
        return std::async(std::launch::async, [this] { return client.connect(cancel); });
    }
};

TEST(WsHandshakeBytes, RequestIsExactAndGreetingInTheSamePacketArrives) {
    HandPlayed hp;
    RawServer& server = hp.server;
    auto connecting = hp.connect();
    ASSERT_TRUE(server.accept());
    const std::string head = server.read_head();
    const std::string key = key_of(head);
    ASSERT_FALSE(key.empty()) << head;
    EXPECT_EQ(head, "GET / HTTP/1.1\r\n"
                    "Host: 127.0.0.1:" + std::to_string(server.port()) + "\r\n"
                    "Connection: Upgrade\r\n"
                    "Upgrade: websocket\r\n"
                    "Sec-WebSocket-Key: " + key + "\r\n"
                    "Sec-WebSocket-Version: 13\r\n"
                    "\r\n");

    // The answer and the first frame ("SUKSES#KONEKSI", unmasked) in one write.
    server.write("HTTP/1.1 101 Switching Protocols\r\nupgrade: h2c\r\nconnection: UPGRADE\r\n"
                 "sec-websocket-accept: " + ws_accept_for(key) + "\r\n\r\n");
    // An upgrade to anything but "websocket" (in any case) is refused.
    EXPECT_THROW(connecting.get(), std::runtime_error);

    // The second attempt uses the same client and listener, this time with a valid answer.
    auto second = hp.connect();
    ASSERT_TRUE(server.accept());
    const std::string key2 = key_of(server.read_head());
    EXPECT_NE(key2, key);  // a fresh key each attempt
    std::string accept = ws_accept_for(key2);
    while (accept.ends_with('=')) accept.pop_back();  // padding is not compared
    // 0x0e is 14, the length of "SUKSES#KONEKSI"; the escape ends there because S is not a hex
    // digit. Head and frame go out in one write, so frame bytes the client reads along with the
    // head must be kept for the connection.
    server.write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: upgrade\r\n"
                 "Sec-WebSocket-Accept: " + accept + "\r\n\r\n" + std::string("\x81\x0eSUKSES#KONEKSI"));
    auto connection = second.get();
    std::promise<std::string> first_text;
    connection->start([&](std::string text) { first_text.set_value(text); }, [] {});
    auto text = first_text.get_future();
    // The wait is bounded, so a lost greeting fails here instead of hanging in get().
    ASSERT_EQ(text.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(text.get(), "SUKSES#KONEKSI");
}

TEST(WsHandshakeBytes, RefusalBodyIsReadAndTheAttemptFails) {
    HandPlayed hp;
    RawServer& server = hp.server;
    auto connecting = hp.connect();
    ASSERT_TRUE(server.accept());
    ASSERT_FALSE(server.read_head().empty());
    // Announces 9 bytes, the length of "forbidden", but holds them back so that the wait for the
    // body can be seen.
    server.write("HTTP/1.1 403 Forbidden\r\nContent-Length: 9\r\n\r\n");
    EXPECT_EQ(connecting.wait_for(100ms), std::future_status::timeout);  // it waits for the body
    server.write("forbidden");
    try {
        connecting.get();
        ADD_FAILURE() << "a refusal gave a connection";
    } catch (const std::runtime_error& e) {
        // The status has to reach the error text, so that whoever reads it learns why the server
        // refused.
        EXPECT_NE(std::string(e.what()).find("403"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(server.client_hung_up());
}

TEST(WsHandshakeBytes, SilentServerIsCancelledAndRefusedPortFails) {
    HandPlayed hp;  // accepts but never answers
    auto connecting = hp.connect();
    ASSERT_TRUE(hp.server.accept());
    hp.cancel = true;
    // Ready within 5 s although the client's own limit is 30 s, so it is the cancel flag that
    // ended the attempt.
    ASSERT_EQ(connecting.wait_for(5s), std::future_status::ready);
    EXPECT_THROW(connecting.get(), std::runtime_error);

    WsClient nobody(parse_ws_url("ws://127.0.0.1:" + std::to_string(free_port()) + "/"));
    std::atomic<bool> no_cancel{false};
    EXPECT_THROW(nobody.connect(no_cancel), std::runtime_error);
}

}  // namespace
