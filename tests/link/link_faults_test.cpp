// The whole link against a server played by hand on loopback that misbehaves:
// it drops the connection mid-frame, announces an endless frame, floods,
// restarts again and again, stops reading, or answers the handshake wrongly.
// The station goes on, reconnects, and prints each request that arrived whole
// once, in order.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

#include "loopback.h"
#include "recording_view.h"
#include "tests/support/manual_event_loop.h"
#include "tunnel/link/protocol/server_link.h"
#include "tunnel/link/transport/ws_client.h"
#include "tunnel/link/transport/ws_handshake.h"

using namespace nt;
using namespace nt::test;
using namespace std::chrono_literals;

namespace {

// An unmasked frame as a server sends it.
std::string server_frame(uint8_t opcode, std::string_view payload, uint64_t announced) {
    std::string frame(1, static_cast<char>(0x80 | opcode));
    if (announced < 126) {
        frame += static_cast<char>(announced);
    } else if (announced < 65536) {
        frame += static_cast<char>(126);
        frame += static_cast<char>(announced >> 8);
        frame += static_cast<char>(announced & 0xFF);
    } else {
        frame += static_cast<char>(127);
        for (int shift = 56; shift >= 0; shift -= 8) frame += static_cast<char>((announced >> shift) & 0xFF);
    }
    return frame + std::string(payload);
}
std::string text_frame(std::string_view text) { return server_frame(0x1, text, text.size()); }

std::string print_request(int n) {
    return "CETAK_NOTA#R" + std::to_string(n) + "###=>{\"n\":" + std::to_string(n) + "}";
}

// The server's side of one connection at a time, driven from a thread of
// its own while the test's thread runs the station's loop. Every wait is
// bounded by RawServer's timeouts.
class HandServer {
public:
    int port() const { return raw_.port(); }
    RawServer& raw() { return raw_; }

    // Accepts the next attempt and reads its request; the key, "" on timeout.
    // The attempt is being opened until opened().
    std::string accept_request() {
        if (!raw_.accept()) return "";
        opening_ = true;
        const std::string head = raw_.read_head();
        const std::string name = "Sec-WebSocket-Key: ";
        const size_t at = head.find(name);
        return at == std::string::npos ? "" : head.substr(at + name.size(), 24);
    }

    // A proper opening, greeting and login, then "LINKED#": the station is linked.
    bool link() {
        const std::string key = accept_request();
        if (key.empty()) return false;
        struct Opened {
            HandServer& server;
            ~Opened() { server.opened(); }
        } opened{*this};
        raw_.write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                   "Sec-WebSocket-Accept: " + ws_accept_for(key) + "\r\n\r\n" + text_frame("SUKSES#KONEKSI"));
        const auto login = next_text();
        if (!login || !login->starts_with("LOGIN#")) return false;
        raw_.write(text_frame("LINKED#TOKO"));
        return true;
    }

    // The station's next text; pings are answered on the way. A close
    // frame reads as "close:" and its status; nothing on timeout or hang-up.
    std::optional<std::string> next_text() {
        for (;;) {
            unsigned char head[2];
            if (!raw_.read_exactly(reinterpret_cast<char*>(head), 2)) return std::nullopt;
            uint64_t length = head[1] & 0x7F;
            const size_t extra = length == 126 ? 2 : length == 127 ? 8 : 0;
            unsigned char bytes[8];
            if (extra && !raw_.read_exactly(reinterpret_cast<char*>(bytes), extra)) return std::nullopt;
            if (extra) length = 0;
            for (size_t i = 0; i < extra; ++i) length = (length << 8) | bytes[i];
            char mask[4];
            std::string payload(length, '\0');
            if (!raw_.read_exactly(mask, 4) || !raw_.read_exactly(payload.data(), length)) return std::nullopt;
            for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(payload[i] ^ mask[i % 4]);
            if ((head[0] & 0x0F) == 0x8) {
                const int status = payload.size() >= 2 ? (static_cast<unsigned char>(payload[0]) << 8) |
                                                             static_cast<unsigned char>(payload[1])
                                                       : 0;
                return "close:" + std::to_string(status);
            }
            if (payload == "PING") {
                raw_.write(text_frame("PONG"));
                continue;
            }
            return payload;
        }
    }

    // True once `count` acknowledgements have come.
    bool acknowledged(int count) {
        for (int got = 0; got < count;) {
            const auto text = next_text();
            if (!text) return false;
            if (*text == "CETAK_NOTA_SUKSES") ++got;
        }
        return true;
    }

    // From taking an attempt until the server is done with its opening
    // (in link(): once "LINKED#" is written).
    bool opening() const { return opening_; }
    void opened() { opening_ = false; }

private:
    RawServer raw_;
    std::atomic<bool> opening_{false};
};

class LinkFaults : public ::testing::Test {
protected:
    void SetUp() override {
        client_ = std::make_unique<WsClient>(parse_ws_url("ws://127.0.0.1:" + std::to_string(server_.port()) + "/"),
                                             kConnectTimeout);
        link_ = std::make_unique<ServerLink>(loop_, *client_, view_, printer_,
                                             LinkIdentity{"RIV-EZERODIM1", {"Kasir"}, {"STRUK"}});
        link_->start();
    }
    void TearDown() override { link_.reset(); }

    // Runs the station while the server plays `script` on its own thread;
    // the script's verdict. virtual_step: how far the clock moves while idle.
    bool play(const std::function<bool(HandServer&)>& script, std::chrono::milliseconds virtual_step = 100ms) {
        std::atomic<bool> done{false};
        bool ok = false;
        std::thread server([&] {
            ok = script(server_);
            done = true;
        });
        // The clock stands still while the server opens a link: however slow
        // the machine, the connect watchdog does not end a handshake that is
        // under way.
        const auto give_up = std::chrono::steady_clock::now() + 60s;
        while (!done && std::chrono::steady_clock::now() < give_up) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(give_up - std::chrono::steady_clock::now());
            if (server_.opening()) loop_.run_until([&] { return done || !server_.opening(); }, left);
            else loop_.run_until_advancing([&] { return done || server_.opening(); }, virtual_step, left);
        }
        server.join();
        loop_.run_posted();
        return ok;
    }

    std::vector<std::string> documents(int first, int last) {
        std::vector<std::string> out;
        for (int n = first; n <= last; ++n) out.push_back("{\"n\":" + std::to_string(n) + "}");
        return out;
    }

    HandServer server_;
    ManualEventLoop loop_;
    RecordingView view_;
    RecordingPrinter printer_;
    std::unique_ptr<WsClient> client_;
    std::unique_ptr<ServerLink> link_;
};

TEST_F(LinkFaults, DroppedMidFrameThePartRequestIsNotPrintedAndTheLinkComesBack) {
    ASSERT_TRUE(play([](HandServer& s) {
        if (!s.link()) return false;
        s.raw().write(text_frame(print_request(1)));
        if (!s.acknowledged(1)) return false;
        const std::string cut = text_frame(print_request(2));
        s.raw().write(cut.substr(0, cut.size() / 2));
        s.raw().hang_up();
        if (!s.link()) return false;
        s.raw().write(text_frame(print_request(3)));
        return s.acknowledged(1);
    }));
    EXPECT_EQ(printer_.documents, (std::vector<std::string>{"{\"n\":1}", "{\"n\":3}"}));
    EXPECT_TRUE(view_.errors.empty());
}

TEST_F(LinkFaults, AFrameOfTwoToTheSixtyThirdBytesClosesWith1009AndTheLinkComesBack) {
    std::optional<std::string> answer;
    ASSERT_TRUE(play([&](HandServer& s) {
        if (!s.link()) return false;
        s.raw().write(server_frame(0x1, "CETAK_NOTA#", uint64_t{1} << 63));
        answer = s.next_text();
        if (!s.link()) return false;
        s.raw().write(text_frame(print_request(1)));
        return s.acknowledged(1);
    }));
    EXPECT_EQ(answer, "close:1009");
    EXPECT_EQ(printer_.documents, documents(1, 1));
}

TEST_F(LinkFaults, ABurstOfAThousandRequestsIsAcknowledgedAndPrintedOnceEachInOrder) {
    ASSERT_TRUE(play([](HandServer& s) {
        if (!s.link()) return false;
        std::string burst;
        for (int n = 1; n <= 1000; ++n) burst += text_frame(print_request(n));
        s.raw().write(burst);
        return s.acknowledged(1000);
    }));
    EXPECT_EQ(printer_.documents, documents(1, 1000));
    EXPECT_EQ(link_->inbox_size(), 0u);
}

TEST_F(LinkFaults, AServerRestartedFiftyTimesInARowIsRejoinedEachTime) {
    ASSERT_TRUE(play([](HandServer& s) {
        for (int restart = 0; restart < 50; ++restart) {
            if (!s.link()) return false;
            s.raw().hang_up();
        }
        if (!s.link()) return false;
        s.raw().write(text_frame(print_request(1)));
        return s.acknowledged(1);
    }));
    EXPECT_EQ(view_.linked_texts.size(), 51u);
    EXPECT_EQ(printer_.documents, documents(1, 1));
    // Closed links are let go: the count stays small however often it restarts.
    EXPECT_LE(link_->link_count(), 2u);
    EXPECT_TRUE(view_.errors.empty());
}

// While a receipt renders on the main thread, the server's ping frames are
// still answered: the receive thread is not held by the requests behind it.
TEST_F(LinkFaults, PingsAreAnsweredWhileALongReceiptRenders) {
    std::atomic<bool> ponged{false};
    bool answered_while_rendering = false;
    printer_.on_print = [&](const std::string& document) {
        if (document != "{\"n\":1}") return;
        const auto give_up = std::chrono::steady_clock::now() + 10s;
        while (!ponged && std::chrono::steady_clock::now() < give_up) std::this_thread::sleep_for(1ms);
        answered_while_rendering = ponged;
    };
    ASSERT_TRUE(play([&](HandServer& s) {
        if (!s.link()) return false;
        s.raw().write(text_frame(print_request(1)) + text_frame(print_request(2)) +
                      server_frame(0x9, "are-you-there", 13));
        int acknowledgements = 0;
        while (acknowledgements < 2 || !ponged) {
            const auto text = s.next_text();
            if (!text) return false;
            if (*text == "CETAK_NOTA_SUKSES") ++acknowledgements;
            if (*text == "are-you-there") ponged = true;  // the pong carries the ping's data
        }
        return true;
    }));
    EXPECT_TRUE(answered_while_rendering);
    EXPECT_EQ(printer_.documents, documents(1, 2));
}

// Half-open: the server neither reads nor answers, but keeps the connection.
// Two unanswered pings drop the link and the station connects afresh.
TEST_F(LinkFaults, AServerThatStopsReadingIsLeftAfterTwoUnansweredPings) {
    ASSERT_TRUE(play(
        [](HandServer& s) {
            if (!s.link()) return false;
            // The next attempt is accepted once the station gives up on this one.
            if (!s.link()) return false;
            s.raw().write(text_frame(print_request(1)));
            return s.acknowledged(1);
        },
        1000ms));
    EXPECT_EQ(view_.linked_texts.size(), 2u);
    EXPECT_EQ(printer_.documents, documents(1, 1));
}

// Each kind of wrong answer to the opening handshake fails that attempt
// quietly; the next attempt comes, later each time, and a proper answer
// links.
TEST_F(LinkFaults, WrongHandshakeAnswersAreRefusedAndRetried) {
    const std::vector<std::function<std::string(const std::string& accept)>> answers = {
        [](const std::string&) { return "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"; },
        [](const std::string& a) { return "HTTP/1.1 101 Switching Protocols\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " + a + "\r\n\r\n"; },
        [](const std::string& a) { return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: h2c\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " + a + "\r\n\r\n"; },
        [](const std::string& a) { return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nSec-WebSocket-Accept: " + a + "\r\n\r\n"; },
        [](const std::string& a) { return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: keep-alive\r\nSec-WebSocket-Accept: " + a + "\r\n\r\n"; },
        [](const std::string&) { return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n"; },
        [](const std::string&) { return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n"; },
        [](const std::string&) { return "SSH-2.0-OpenSSH\r\n\r\n"; },
        [](const std::string&) { return "HTTP/1.1 101 Switching Protocols\r\nX-Filler: " + std::string(20000, 'x') + "\r\n\r\n"; },
        [](const std::string& a) { return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " + a + "\r\nSec-WebSocket-Extensions: permessage-deflate\r\n\r\n"; },
    };
    size_t refused = 0;
    ASSERT_TRUE(play([&](HandServer& s) {
        for (const auto& answer : answers) {
            const std::string key = s.accept_request();
            if (key.empty()) return false;
            s.raw().write(answer(ws_accept_for(key)));
            if (!s.raw().client_hung_up()) return false;
            s.opened();
            ++refused;
        }
        return s.link();
    }, 1000ms));
    EXPECT_EQ(refused, answers.size());
    // "LINKED#" was written last: the receive thread may hand it over only now.
    loop_.run_until_advancing([&] { return !view_.linked_texts.empty(); }, 100ms, 10s);
    EXPECT_EQ(view_.linked_texts.size(), 1u);
    EXPECT_TRUE(view_.errors.empty());
}

}  // namespace
