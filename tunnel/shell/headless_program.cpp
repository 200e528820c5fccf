#include "tunnel/shell/headless_program.h"

#include <iostream>
#include <stdexcept>

#include "tunnel/common/visible_text.h"
#include "tunnel/link/loop/poll_event_loop.h"
#include "tunnel/shell/program_options.h"
#include "tunnel/shell/station_run.h"
#include "tunnel/shell/stop_requests.h"

namespace nt {
namespace {

// The pairing code and the link confirmation on standard output, one line
// each and at once, for a script or a person watching. Errors and the
// link's trouble reach standard error through the log.
class ConsoleView : public StationView {
public:
    explicit ConsoleView(PollEventLoop& loop) : loop_(loop) {}
    void show_link_state(LinkState) override {}
    void show_pairing_code(const std::string& code) override {
        std::cout << "KODE OTORISASI: " << visible_text(code) << std::endl;
    }
    void show_linked(const std::string& link_text) override {
        std::cout << "LINKED: " << visible_text(link_text) << std::endl;
    }
    void play_notification_sound() override {}
    void show_error(const std::string&) override {}
    void end_program() override { loop_.quit(0); }
    bool auto_rollback() const override { return false; }  // nobody is there to press ENTER
    void paper_rollback() override {}
    void show_job_selection(const std::string&, const std::string&) override {}
    void show_receipt(const std::vector<std::string>&, const CodePage&) override {}

private:
    PollEventLoop& loop_;
};

}  // namespace

int run_headless_station(const ProgramOptions& options, PollEventLoop& loop, StationLog& log,
                         const std::function<void()>& started) {
    ConsoleView console(loop);
    Station station(options);
    if (started) started();
    return run_station(station, {loop, console, log, [&loop] { return loop.run(); }});
}

int run_headless_program(const ProgramOptions& options) {
    PollEventLoop loop;
    std::unique_ptr<StopRequests> stop_requests;
    try {
        stop_requests = std::make_unique<StopRequests>(loop);
    } catch (const std::runtime_error& e) {
        std::cerr << "norvane_tunnel: " << e.what() << "\n";
        return 1;
    }
    StationLog log(std::cerr);
    const int status = run_headless_station(options, loop, log);
    stop_requests.reset();
    return status;
}

}  // namespace nt
