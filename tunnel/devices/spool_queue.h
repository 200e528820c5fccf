#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "tunnel/devices/printer_spooler.h"

namespace nt {

// How long a job the spooler cannot take just now is kept and tried again.
struct SpoolRetry {
    std::chrono::milliseconds first_wait{500};
    std::chrono::milliseconds longest_wait{5000};
    // Counted from the moment the job was queued.
    std::chrono::milliseconds give_up_after{std::chrono::minutes(2)};
};

// Raw jobs already promised to the server, sent to the spooler one at a
// time in the order they came, on a thread of their own so that nobody
// waits for the spooler. A job the spooler cannot take just now
// (SpoolerUnavailable) stays first in line and is tried again until
// give_up_after has passed; any other failure drops it at once. Either way
// the message goes to the reporter: once when printing starts to wait, and
// once for each job that is not printed.
class SpoolQueue {
public:
    using Reporter = std::function<void(const std::string& message)>;

    // The spooler is used on the queue's thread only.
    explicit SpoolQueue(std::unique_ptr<PrinterSpooler> spooler, SpoolRetry retry = {});
    // Stops at once; jobs still waiting are not printed.
    ~SpoolQueue();
    SpoolQueue(const SpoolQueue&) = delete;
    SpoolQueue& operator=(const SpoolQueue&) = delete;

    // Called on the queue's thread; must not block for long.
    void set_reporter(Reporter reporter);

    // Any thread: queues one job of exactly `bytes` on `printer`; "" is the
    // spooler's default printer, asked for when the job is sent.
    void submit(std::string printer, std::string bytes);

    // Any thread: runs `call` on the queue's thread once the jobs before it
    // have gone, and before the jobs after it; for a printing call that only
    // a library can make. It runs once and is not tried again; what it
    // throws is reported.
    void call_in_turn(std::function<void()> call);

    // Waits up to `limit` until no job waits; true when none does.
    bool wait_until_empty(std::chrono::milliseconds limit);

private:
    struct Job {
        std::string printer;
        std::string bytes;
        std::chrono::steady_clock::time_point deadline;
        std::function<void()> call;  // set: a call in turn instead of a job
    };
    enum class Outcome { Printed, Passing, Failed };

    void run();
    Outcome send(const Job& job, std::string& reason) noexcept;
    void report(std::unique_lock<std::mutex>& lock, const std::string& message);

    std::unique_ptr<PrinterSpooler> spooler_;
    const SpoolRetry retry_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    Reporter reporter_;
    bool stopping_ = false;
    bool waiting_said_ = false;  // the current wait has been reported
    std::thread thread_;
};

}  // namespace nt
