#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "demo/emulator_socket.h"

namespace nt::test {

// How the emulated printer is just now; a test changes it between jobs or during one.
struct EmulatedPrinterState {
    bool paper_out = false;
    bool cover_open = false;
    bool offline = false;  // switched offline by hand, with paper and the cover shut
    bool paper_near_end = false;
    bool drawer_signal = false;  // the drawer connector's pin 3 is high
    bool cutter_error = false;
    bool answers_status = true;      // answers the real-time status requests (DLE EOT n)
    bool answers_process_id = true;  // answers the process-ID request (GS ( H, function 48)
    // A pause after each 256 bytes read: a printer slow to take its data.
    std::chrono::milliseconds read_pause{0};
    // Hangs up once a connection has brought this many bytes (0: never).
    std::size_t close_after = 0;
    // The paper ends once a job has printed this many bytes (0: never).
    std::size_t paper_runs_out_after = 0;
};

// One connection that brought more than status requests.
struct EmulatedJob {
    std::string received;  // every byte, as it came
    // What reached the paper: neither the status nor the process-ID
    // requests, and nothing while the printer could not print.
    std::string printed;
    bool hung_up = false;  // the emulator closed the connection in the middle
};

// A network receipt printer on loopback (raw TCP, as on port 9100): one
// connection at a time, every connection one job, recorded until the sender
// closes its side. It answers as an ESC/POS receipt printer does: the
// real-time status (DLE EOT 1 to 4) at once, whatever it is doing, and the
// process-ID request (GS ( H, fn 48) once the data before it has printed,
// so never while it cannot print.
class ReceiptPrinterEmulator {
public:
    explicit ReceiptPrinterEmulator(EmulatedPrinterState state = {});
    ~ReceiptPrinterEmulator();
    ReceiptPrinterEmulator(const ReceiptPrinterEmulator&) = delete;
    ReceiptPrinterEmulator& operator=(const ReceiptPrinterEmulator&) = delete;

    int port() const { return port_; }
    // "socket://127.0.0.1:PORT"
    std::string uri() const;

    EmulatedPrinterState state();
    void change(const std::function<void(EmulatedPrinterState&)>& edit);

    // The jobs received so far (every byte of each), once there are at least `count` or the time is up.
    std::vector<std::string> wait_for_jobs(size_t count, std::chrono::seconds limit = std::chrono::seconds(30));
    // The same jobs with what they printed.
    std::vector<EmulatedJob> wait_for_printed(size_t count, std::chrono::seconds limit = std::chrono::seconds(30));
    // Real-time status requests answered or not so far, once there are at least `count` or the time is up.
    size_t wait_for_status_requests(size_t count, std::chrono::seconds limit = std::chrono::seconds(30));

private:
    struct Connection;
    void serve();
    void receive(emulator_socket::Handle connection);
    // Acts on the bytes of `c` not yet looked at; `ended`: no more will come.
    void interpret(Connection& c, bool ended);
    unsigned char status_byte(int n) const;  // under the lock

    emulator_socket::Handle listener_ = emulator_socket::kNone;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable received_;
    EmulatedPrinterState state_;
    std::vector<EmulatedJob> jobs_;
    size_t status_requests_ = 0;
    bool stopping_ = false;
    std::thread server_;
};

}  // namespace nt::test
