// The connection's framing against hand-made frames on a socket pair.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <optional>

#include "tunnel/link/transport/ws_connection.h"

using namespace nt;
using namespace std::chrono_literals;

namespace {

// Builds an unmasked frame, as servers send them: the high bit of the second byte stays 0. Lengths
// are big-endian and take the shortest form: 5 is one byte, 300 is 126 then 0x01 0x2C, and 70000
// is 127 then eight bytes.
std::string server_frame(uint8_t first_byte, std::string_view payload) {
    std::string f(1, static_cast<char>(first_byte));
    if (payload.size() < 126) {
        f.push_back(static_cast<char>(payload.size()));
    } else if (payload.size() <= 0xFFFF) {
        f.push_back(126);
        f.push_back(static_cast<char>(payload.size() >> 8));
        f.push_back(static_cast<char>(payload.size() & 0xFF));
    } else {
        f.push_back(127);
        for (int shift = 56; shift >= 0; shift -= 8) f.push_back(static_cast<char>((payload.size() >> shift) & 0xFF));
    }
    return f + std::string(payload);
}

// The payload is stored already unmasked, so masked is the only trace of how the frame came.
struct ClientFrame {
    uint8_t first_byte;
    bool masked;
    std::string payload;
};

// Runs a real connection on one end of a socket pair while the test plays the server on the other.
// The callbacks fire while the test body waits, so what they record is guarded by mutex_ and
// announced through changed_.
class FramesTest : public ::testing::Test {
protected:
    void SetUp() override {
        int fds[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        server_ = fds[1];
        // The channel is given fds[0]; TearDown closes only the other end.
        connection_ = std::make_unique<WsSocketConnection>(std::make_unique<TcpChannel>(fds[0], WsEndpoint{}), std::string());
        connection_->start(
            [this](std::string text) {
                std::lock_guard lock(mutex_);
                texts_.push_back(std::move(text));
                changed_.notify_all();
            },
            [this] {
                std::lock_guard lock(mutex_);
                ++closes_;
                changed_.notify_all();
            });
    }
    void TearDown() override {
        // The connection goes first, while the mutex and lists its callbacks reach through this
        // still exist.
        connection_.reset();
        ::close(server_);
    }

    void server_writes(const std::string& bytes) {
        // Expects a single write to take everything, so it suits small input; the 18 MiB test
        // loops over send instead.
        ASSERT_EQ(::write(server_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    bool wait_texts(size_t n) {
        std::unique_lock lock(mutex_);
        // The predicate is checked before waiting, so texts that came earlier count too.
        return changed_.wait_for(lock, 5s, [&] { return texts_.size() >= n; });
    }
    bool wait_closed() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 30s, [&] { return closes_ > 0; });
    }

    bool read_exact(std::string& out, size_t n) {
        while (out.size() < n) {
            // Generous: a client under a sanitizer on a busy machine takes
            // seconds over a message of 18 MiB before it answers.
            pollfd p{server_, POLLIN, 0};
            if (::poll(&p, 1, 30000) <= 0) return false;
            char chunk[4096];
            // Never asks for more than is missing, so the bytes of the next frame stay in the
            // socket for the next call.
            const ssize_t got = ::read(server_, chunk, std::min(sizeof chunk, n - out.size()));
            if (got <= 0) return false;
            out.append(chunk, static_cast<size_t>(got));
        }
        return true;
    }

    // One frame the client wrote, unmasked.
    std::optional<ClientFrame> client_frame() {
        std::string head;
        if (!read_exact(head, 2)) return std::nullopt;
        ClientFrame f{static_cast<uint8_t>(head[0]), (head[1] & 0x80) != 0, {}};
        // The low seven bits are the length itself or, at 126, a sign that two big-endian bytes
        // follow: 0x01 0x2C is 256 + 44 = 300.
        size_t length = head[1] & 0x7F;
        if (length == 126) {
            std::string ext;
            if (!read_exact(ext, 2)) return std::nullopt;
            length = (static_cast<uint8_t>(ext[0]) << 8) | static_cast<uint8_t>(ext[1]);
        }
        std::string mask;
        if (f.masked && !read_exact(mask, 4)) return std::nullopt;
        if (!read_exact(f.payload, length)) return std::nullopt;
        // Masking is an XOR with four repeating bytes, so applying it again restores the text.
        if (f.masked)
            for (size_t i = 0; i < f.payload.size(); ++i) f.payload[i] = static_cast<char>(f.payload[i] ^ mask[i % 4]);
        return f;
    }

    int server_ = -1;
    std::unique_ptr<WsSocketConnection> connection_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> texts_;
    // A count and not a flag, so that a second close callback would show.
    int closes_ = 0;
};

// 0x81 is the final bit plus the text opcode. 300 characters no longer fit the seven-bit length,
// so the second frame covers the extended form.
TEST_F(FramesTest, SendsMaskedFinalTextFrames) {
    const std::string long_text(300, 'x');
    connection_->send_text("PING");
    connection_->send_text(long_text);
    auto a = client_frame();
    auto b = client_frame();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->first_byte, 0x81);
    EXPECT_TRUE(a->masked);
    EXPECT_EQ(a->payload, "PING");
    EXPECT_EQ(b->first_byte, 0x81);
    EXPECT_TRUE(b->masked);
    EXPECT_EQ(b->payload, long_text);
}

// 0x01 begins a text, 0x00 continues it and 0x80 ends it, with the ping 0x89 in between. The
// binary frame 0x82 and the pong 0x8A must yield no text, which leaves exactly two.
TEST_F(FramesTest, JoinsFragmentsAndAnswersPingsBetweenThem) {
    server_writes(server_frame(0x01, "CETAK_NOTA#1") + server_frame(0x89, "hb") + server_frame(0x00, "###=>") +
                  server_frame(0x80, "{}") + server_frame(0x82, "binary is dropped") + server_frame(0x8A, "pong") +
                  server_frame(0x81, "next"));
    ASSERT_TRUE(wait_texts(2));
    EXPECT_EQ(texts_, (std::vector<std::string>{"CETAK_NOTA#1###=>{}", "next"}));
    auto pong = client_frame();
    ASSERT_TRUE(pong);
    EXPECT_EQ(pong->first_byte, 0x8A);
    EXPECT_EQ(pong->payload, "hb");
}

// 0xFF and 0xFE never occur in UTF-8 and 0xC3 lacks its second byte. The 70000 characters exceed
// 65535 and so use the eight-byte length.
TEST_F(FramesTest, TextThatIsNotUtf8PassesUnchanged) {
    const std::string bytes = "LINKED#Toko \xff\xfe\xc3";
    server_writes(server_frame(0x81, bytes) + server_frame(0x81, std::string(70000, 'a')));
    ASSERT_TRUE(wait_texts(2));
    EXPECT_EQ(texts_[0], bytes);
    EXPECT_EQ(texts_[1].size(), 70000u);
    EXPECT_EQ(closes_, 0);
}

TEST_F(FramesTest, CloseFrameIsAnsweredAndCloses) {
    server_writes(server_frame(0x88, std::string("\x03\xe9", 2)));  // 1001
    auto reply = client_frame();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->first_byte, 0x88);
    EXPECT_EQ(reply->payload, std::string("\x03\xe9", 2));
    ASSERT_TRUE(wait_closed());
    // After the close, sending must throw, and a further close() must not run the callback again.
    EXPECT_THROW(connection_->send_text("late"), std::runtime_error);
    connection_->close();
    EXPECT_EQ(closes_, 1);
}

// Ends only the server's sending side: the client reads end of stream without having seen a close
// frame.
TEST_F(FramesTest, PeerHangingUpCloses) {
    ::shutdown(server_, SHUT_WR);
    ASSERT_TRUE(wait_closed());
}

TEST_F(FramesTest, OversizedMessageClosesWith1009) {
    // Two fragments of 9 MiB: each fits, together they pass 16 MiB.
    const std::string part(9u << 20, 'a');
    // Written from a second thread because a socket buffer does not hold 18 MiB, and the client's
    // answer has to be read meanwhile.
    std::thread writer([&] {
        const std::string bytes = server_frame(0x01, part) + server_frame(0x80, part);
        size_t done = 0;
        while (done < bytes.size()) {
            // The client may close before it has read everything; MSG_NOSIGNAL turns that into an
            // error return instead of a SIGPIPE that would end the test program.
            const ssize_t n = ::send(server_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
    });
    auto reply = client_frame();
    // Joined before the first ASSERT, which returns on failure: destroying a thread still joinable
    // terminates the program.
    writer.join();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->first_byte, 0x88);
    // 0x03F1 is 3 * 256 + 241 = 1009, message too big.
    EXPECT_EQ(reply->payload, std::string("\x03\xf1", 2));
    ASSERT_TRUE(wait_closed());
    EXPECT_TRUE(texts_.empty());
}

TEST_F(FramesTest, ProtocolErrorsClose) {
    // A continuation with no message begun.
    server_writes(server_frame(0x80, "stray"));
    auto reply = client_frame();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->payload, std::string("\x03\xea", 2));  // 1002
    ASSERT_TRUE(wait_closed());
}

}  // namespace
