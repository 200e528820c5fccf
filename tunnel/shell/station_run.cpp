#include "tunnel/shell/station_run.h"

#include <string>

#include "tunnel/shell/logged_view.h"

namespace nt {

void StationRun::end(int status) {
    if (ended_) return;
    ended_ = true;
    // Receipts already acknowledged get a moment to reach a spooler that is up.
    if (!station_.finish_printing(kPrintQueueDrainTime))
        log_.write("receipts still waiting for the print spooler were not printed");
    log_.write("the station ended (status " + std::to_string(status) + ")");
}

int run_station(Station& station, const StationFrontEnd& front) {
    for (const std::string& note : station.notes()) front.log.write(note);
    front.log.write(station_start_line(station));
    LoggedView view(front.view, front.log);
    RunningStation running(station, front.loop, view);
    StationRun run(running, front.log);
    if (front.wire) front.wire(run);
    running.start();
    const int status = front.run_loop();
    run.end(status);
    return status;
}

}  // namespace nt
