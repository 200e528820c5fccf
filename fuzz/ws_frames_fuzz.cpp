// The WebSocket frame reader on bytes as a server might send them: the
// input arrives after the handshake, then the server closes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "tunnel/link/transport/ws_connection.h"

namespace {

// A channel that has nothing more to give and swallows what is sent.
class SpentChannel : public nt::SocketChannel {
public:
    void send_all(std::string_view, Clock::time_point, const std::atomic<bool>&) override {}
    bool receive_some(std::string&, Clock::time_point, const std::atomic<bool>&) override { return false; }
    void open() override {}
    size_t receive(char*, size_t) override { return 0; }
    void send(std::string_view) override {}
    void shutdown() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nt::WsSocketConnection connection(std::make_unique<SpentChannel>(),
                                      std::string(reinterpret_cast<const char*>(data), size));
    size_t texts = 0;
    connection.start([&texts](std::string text) { texts += text.size() > 0; }, [] {});
    while (connection.receiving()) std::this_thread::yield();
    return 0;
}
