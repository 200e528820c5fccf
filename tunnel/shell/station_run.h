#pragma once
#include <functional>

#include "tunnel/link/event_loop.h"
#include "tunnel/shell/station.h"
#include "tunnel/shell/station_log.h"
#include "tunnel/shell/station_view.h"

namespace nt {

// What a front end lends a station for its run: its loop, what it shows,
// where the log goes, and how its own controls reach the running station.
struct StationFrontEnd {
    EventLoop& loop;
    StationView& view;  // the window, or the console
    StationLog& log;
    // Runs the loop until the program is told to end; the exit status.
    std::function<int()> run_loop;
    // The window's controls onto the station, before the loop runs; may be empty.
    std::function<void(RunningStation&)> wire = {};
};

// Runs `station` on a front end, the same for the console and for every
// window: the start-up notes and the start line go to the log, the view
// shows (and logs) what happens, and once the loop ends the receipts
// already acknowledged get kPrintQueueDrainTime to reach the spooler. How
// the station ended is logged. Returns the loop's status.
int run_station(Station& station, const StationFrontEnd& front);

}  // namespace nt
