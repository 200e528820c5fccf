#pragma once
#include <functional>
#include <string>

namespace nt {

// A change in how a printer or one of its jobs fares, in words for the cashier.
struct SpoolerNotice {
    std::string printer;
    // The job's name when the notice is about one receipt, not the printer.
    std::string receipt;
    // "" once the receipt printed, or the printer is ready again after a fault.
    std::string message;
    // The queue was stopped: receipts wait until it is started again.
    bool queue_stopped = false;
};

// How a followed job ended.
struct JobEnd {
    enum class Kind {
        Printed,     // completed, or gone from a spooler that keeps no record of ended jobs
        NotPrinted,  // canceled or given up by the spooler
        Lost,        // gone, or another job under its number, though the spooler keeps ended jobs
        Unknown,     // gone from a spooler that keeps no ended jobs, followed in doubt
    };
    Kind kind = Kind::Printed;
    std::string reason;  // NotPrinted: why, in a cashier's words
    // Printed: answered as completed by its number, so this spooler keeps ended jobs.
    bool answered = false;
};

// A job to follow to its end, with what is told when it gets there.
struct FollowedJob {
    std::string printer;
    int job_id = 0;
    std::string receipt;   // as the cashier knows it (the sale's code)
    std::string job_name;  // its name in the spooler's list; "": not checked
    // Its last step's answer was lost: gone from a spooler that keeps no
    // ended jobs, it is Unknown rather than Printed.
    bool in_doubt = false;
    // Runs once on the watch's thread when the job ended; must not block for long.
    std::function<void(const JobEnd& end)> ended;
};

// Follows the jobs a spooler took to their end, and the printers they went
// to while those are not idle, and tells each change once.
class SpoolerWatch {
public:
    using Reporter = std::function<void(const SpoolerNotice& notice)>;
    virtual ~SpoolerWatch() = default;
    // Called on the watch's own thread; must not block for long.
    virtual void set_reporter(Reporter reporter) = 0;
    // Any thread: a job the spooler took, by its number there, and the
    // receipt it prints as the cashier knows it (the sale's code).
    virtual void follow(const std::string& printer, int job_id, const std::string& receipt) = 0;
    // Any thread: the same, and tells `job.ended` how it ended (a watch
    // that cannot tell only follows it).
    virtual void follow_job(FollowedJob job) { follow(job.printer, job.job_id, job.receipt); }
};

}  // namespace nt
