#pragma once
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tunnel/devices/spooler_watch.h"

namespace nt {

// The CUPS scheduler asked, on a thread of its own, every `poll` while it
// has something to follow: each job taken until it ends, and each printer
// those went to until it is idle with no fault. An idle printer costs
// nothing; a printer found at fault is asked until the fault is gone.
// Nothing here holds up the print queue or the link. A scheduler that
// cannot be asked just now is asked again at the next round.
class CupsWatch : public SpoolerWatch {
public:
    // A printer busy with the same words for `stall_after` is said not to print.
    explicit CupsWatch(std::chrono::milliseconds poll = std::chrono::seconds(2),
                       std::chrono::milliseconds timeout = std::chrono::seconds(5),
                       std::chrono::milliseconds stall_after = std::chrono::seconds(15));
    ~CupsWatch() override;
    CupsWatch(const CupsWatch&) = delete;
    CupsWatch& operator=(const CupsWatch&) = delete;

    void set_reporter(Reporter reporter) override;
    void follow(const std::string& printer, int job_id, const std::string& receipt) override;

private:
    struct Job {
        std::string printer;
        int id;
        std::string name;
    };
    struct Busy {
        std::string message;
        std::chrono::steady_clock::time_point since;
    };
    void run();
    void round(std::unique_lock<std::mutex>& lock);
    void report(std::unique_lock<std::mutex>& lock, const SpoolerNotice& notice);

    const std::chrono::milliseconds poll_;
    const std::chrono::milliseconds timeout_;
    const std::chrono::milliseconds stall_after_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Job> jobs_;
    std::map<std::string, std::string> trouble_;  // printer -> its fault as last said ("" none)
    std::map<std::string, Busy> busy_;            // printer -> since when it says the same
    Reporter reporter_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace nt
