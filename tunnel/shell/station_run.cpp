#include "tunnel/shell/station_run.h"

#include <string>

#include "tunnel/shell/logged_view.h"

namespace nt {

int run_station(Station& station, const StationFrontEnd& front) {
    for (const std::string& note : station.notes()) front.log.write(note);
    front.log.write(station_start_line(station));
    LoggedView view(front.view, front.log);
    int status = 0;
    bool printed = true;
    {
        RunningStation running(station, front.loop, view);
        if (front.wire) front.wire(running);
        running.start();
        status = front.run_loop();
        // Receipts already acknowledged get a moment to reach a spooler that is up.
        printed = running.finish_printing(kPrintQueueDrainTime);
    }
    if (!printed) front.log.write("receipts still waiting for the print spooler were not printed");
    front.log.write("the station ended (status " + std::to_string(status) + ")");
    return status;
}

}  // namespace nt
