#pragma once
#include <sys/types.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace nt::test {

// A CUPS scheduler of the test's own: configuration, spool and logs in a
// temporary directory, reachable only through a Unix socket there. It
// stops (and its directory goes) with the object.
class PrivateCupsd {
public:
    // `extra_conf`: further lines for its cupsd.conf (a job limit, say).
    // `root_rules`: the rules of its <Location /> in place of "anyone who
    // reaches the socket may do anything" (a login it asks for, say).
    explicit PrivateCupsd(std::string extra_conf = "", std::string root_rules = "");
    ~PrivateCupsd();
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;

    // Empty when the scheduler runs; else why it could not be started.
    const std::string& failure() const { return failure_; }
    const std::string& socket_path() const { return socket_; }

    // A raw queue (no filters) to a network printer on loopback. Throws
    // with lpadmin's words when it refuses.
    void add_raw_queue(const std::string& name, int port);
    // A raw queue to any device the scheduler's backends know, with further
    // lpadmin options ("-o", "printer-error-policy=abort-job", say).
    void add_raw_queue(const std::string& name, const std::string& device_uri,
                       const std::vector<std::string>& options = {});
    // Makes a queue the scheduler's default printer.
    void set_default(const std::string& name);

    std::string log_tail() const;
    // A whole log of its own: "access_log" (one line a request, with the
    // user it was made as) or "error_log".
    std::string log(const std::string& name) const;

    // Stops the scheduler as a shutdown would (queues and waiting jobs are
    // kept on disk), and starts it again on the same socket. start() throws
    // when it does not come up.
    void stop();
    void start();
    // Kills the scheduler as a crash would (SIGKILL): what it had not yet
    // saved of its jobs is lost. start() brings it up again.
    void crash();
    // Holds the scheduler still (SIGSTOP): connections are taken by the
    // system but nothing answers them until resume().
    void pause();
    void resume();

private:
    std::string extra_conf_;
    std::string root_rules_;
    TempDir root_{"nt-cupsd"};
    std::string socket_;
    pid_t pid_ = -1;
    std::string failure_;
};

}  // namespace nt::test

// Ends the test unless the scheduler runs: on CI it must run (a failure),
// elsewhere a machine without CUPS only skips.
#define NT_REQUIRE_CUPSD(cupsd)                                                      \
    do {                                                                             \
        if (!(cupsd).failure().empty()) {                                            \
            if (std::getenv("CI")) FAIL() << (cupsd).failure();                      \
            GTEST_SKIP() << "no private CUPS scheduler here: " << (cupsd).failure(); \
        }                                                                            \
    } while (false)
