#include "tunnel/shell/station_run.h"

#include <memory>
#include <string>

#include "tunnel/shell/control_server.h"
#include "tunnel/shell/logged_view.h"
#include "tunnel/shell/settings_dir.h"
#include "tunnel/shell/station_control.h"

namespace nt {

void StationRun::end(int status) {
    if (ended_) return;
    ended_ = true;
    // Receipts already acknowledged get a moment to reach a spooler that is up.
    if (!station_.finish_printing(kPrintQueueDrainTime))
        log_.write("receipts still waiting for the print spooler were not printed");
    log_.write("the station ended (status " + std::to_string(status) + ")");
}

namespace {

// The status and reprint commands' way in; the station runs without it when it cannot listen.
std::unique_ptr<ControlServer> serve_control(StationControl& control, const Station& station, StationLog& log) {
    try {
        return std::make_unique<ControlServer>(
            ControlListener::open(state_dir(station.app_dir())),
            [&control](const std::string& request, AnswerWaits& waits) { return control.answer(request, waits); });
    } catch (const std::exception& e) {
        log.write("the status and reprint commands cannot reach this station: " + std::string(e.what()));
        return nullptr;
    }
}

}  // namespace

int run_station(Station& station, const StationFrontEnd& front) {
    for (const std::string& note : station.notes()) front.log.write(note);
    front.log.write(station_start_line(station));
    LoggedView logged(front.view, front.log);
    StatusKeepingView view(logged);
    RunningStation running(station, front.loop, view);
    StationRun run(running, front.log);
    if (front.wire) front.wire(run);
    StationControl control(front.loop, view, station.journal(), station.printers(), &station.reprinter());
    std::unique_ptr<ControlServer> control_server = serve_control(control, station, front.log);
    running.start();
    const int status = front.run_loop();
    control_server.reset();  // the station's end is the channel's
    run.end(status);
    return status;
}

}  // namespace nt
