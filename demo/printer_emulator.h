#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nt::test {

// A network receipt printer on loopback (raw TCP, as on port 9100): every
// connection is one job, and its bytes are recorded until the sender
// closes its side.
class ReceiptPrinterEmulator {
public:
    ReceiptPrinterEmulator();
    ~ReceiptPrinterEmulator();
    ReceiptPrinterEmulator(const ReceiptPrinterEmulator&) = delete;
    ReceiptPrinterEmulator& operator=(const ReceiptPrinterEmulator&) = delete;

    int port() const { return port_; }

    // The jobs received so far, once there are at least `count` or the time is up.
    std::vector<std::string> wait_for_jobs(size_t count, std::chrono::seconds limit = std::chrono::seconds(30));

private:
    void serve();
    void receive(int connection);

    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable received_;
    std::vector<std::string> jobs_;
    std::thread server_;
};

}  // namespace nt::test
