#pragma once
#include <functional>

#include "tunnel/link/loop/event_loop.h"
#include "tunnel/shell/station.h"
#include "tunnel/shell/station_log.h"
#include "tunnel/shell/station_view.h"

namespace nt {

// A station's run as its front end's controls reach it.
class StationRun {
public:
    StationRun(RunningStation& station, StationLog& log) : station_(station), log_(log) {}
    RunningStation& station() { return station_; }
    // Ends the run as the loop's end does (the receipts already acknowledged
    // get kPrintQueueDrainTime, the outcome is logged), once: for a session
    // that ends before the loop can, whose process may be ended as soon as
    // this returns. The loop's own end then adds nothing.
    void end(int status);

private:
    RunningStation& station_;
    StationLog& log_;
    bool ended_ = false;
};

// What a front end lends a station for its run: its loop, what it shows,
// where the log goes, and how its own controls reach the running station.
struct StationFrontEnd {
    EventLoop& loop;
    StationView& view;  // the window, or the console
    StationLog& log;
    // Runs the loop until the program is told to end; the exit status.
    std::function<int()> run_loop;
    // The window's controls onto the station, before the loop runs; may be empty.
    std::function<void(StationRun&)> wire = {};
};

// Runs `station` on a front end, the same for the console and for every
// window: the start-up notes and the start line go to the log, the view
// shows (and logs) what happens, and once the loop ends the receipts
// already acknowledged get kPrintQueueDrainTime to reach the spooler. How
// the station ended is logged. Returns the loop's status.
int run_station(Station& station, const StationFrontEnd& front);

}  // namespace nt
