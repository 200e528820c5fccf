#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tunnel/devices/spooler_watch.h"
#include "tunnel/devices/spooler_words.h"

namespace nt {

// What a polled watch asks one system's spooler, a round at a time.
class SpoolerQuestions {
public:
    // The questions of one round, on whatever connection or handles the
    // spooler needs, kept until the round ends.
    class Round {
    public:
        virtual ~Round() = default;
        // None when the spooler cannot say just now. May throw PrinterError,
        // which ends the round.
        virtual std::optional<PrinterReport> printer(const std::string& printer) = 0;
        // A job the spooler no longer knows has ended (state 9): it printed
        // and its record was cleared, as spoolers do once a job is done.
        virtual std::optional<JobReport> job(const std::string& printer, int job_id) = 0;
        // Whether the spooler keeps the jobs that ended, so that one it no
        // longer knows was lost rather than printed; asked only when a job
        // is gone. False when it cannot tell.
        virtual bool keeps_history() { return false; }
    };
    virtual ~SpoolerQuestions() = default;
    // Throws PrinterError when the spooler cannot be reached this round.
    virtual std::unique_ptr<Round> begin_round() = 0;
};

// The spooler asked, on a thread of its own, every `poll` while there is
// something to follow: each job taken until it ends, and each printer those
// went to until it is idle with no fault. An idle printer costs nothing; a
// printer found at fault is asked until the fault is gone. Nothing here
// holds up the print queue or the link. A spooler that cannot be asked just
// now is asked again at the next round.
class PolledSpoolerWatch : public SpoolerWatch {
public:
    // A printer busy with the same words for `stall_after`, with no job
    // followed there ending meanwhile, is said not to print.
    PolledSpoolerWatch(std::unique_ptr<SpoolerQuestions> questions, std::chrono::milliseconds poll,
                       std::chrono::milliseconds stall_after);
    ~PolledSpoolerWatch() override;
    PolledSpoolerWatch(const PolledSpoolerWatch&) = delete;
    PolledSpoolerWatch& operator=(const PolledSpoolerWatch&) = delete;

    void set_reporter(Reporter reporter) override;
    void follow(const std::string& printer, int job_id, const std::string& receipt) override;
    void follow_job(FollowedJob job) override;

private:
    struct Job {
        std::string printer;
        int id;
        std::string name;
        std::string delay;  // why the spooler holds it back, as last said
        std::string job_name;  // in the spooler's list; "": not checked
        std::function<void(const JobEnd&)> ended;
        bool in_doubt = false;
        std::optional<std::chrono::steady_clock::time_point> gone_since{};
    };
    struct Busy {
        std::string message;
        std::chrono::steady_clock::time_point since;
    };
    void run();
    void round(std::unique_lock<std::mutex>& lock);
    void report(std::unique_lock<std::mutex>& lock, const SpoolerNotice& notice);

    const std::unique_ptr<SpoolerQuestions> questions_;  // asked on the watch's thread only
    const std::chrono::milliseconds poll_;
    const std::chrono::milliseconds stall_after_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Job> jobs_;
    std::map<std::string, std::string> trouble_;  // printer -> its fault as last said ("" none)
    std::map<std::string, Busy> busy_;            // printer -> since when it says the same
    Reporter reporter_;
    // A job answered as completed by its number: the spooler keeps ended jobs,
    // even where a restart that lost them leaves it none to list.
    bool history_seen_ = false;
    std::atomic<bool> stopping_{false};  // also read by a round, without the lock
    std::thread thread_;  // last: started once all above is ready
};

}  // namespace nt
