#pragma once

#include <functional>

namespace nt {

struct ProgramOptions;
class PollEventLoop;
class StationLog;

// The station without windows: link, dispatcher, printing and drawer on a
// console. Ends on the server's "EXIT_OKE" or on SIGTERM/SIGINT (status 0).
int run_headless_program(const ProgramOptions& options);

// The same station on a loop whose stop requests the caller brings, its
// events to `log`; `started` runs once it is built, before the loop runs.
// Returns once the loop has ended and the queue had its time to drain.
int run_headless_station(const ProgramOptions& options, PollEventLoop& loop, StationLog& log,
                         const std::function<void()>& started = {});

}  // namespace nt
