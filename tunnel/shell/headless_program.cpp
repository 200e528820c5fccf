#include "tunnel/shell/headless_program.h"

#include <chrono>
#include <csignal>
#include <iostream>
#include <sys/socket.h>
#include <unistd.h>

#include "tunnel/link/poll_event_loop.h"
#include "tunnel/link/server_link.h"
#include "tunnel/shell/program_options.h"
#include "tunnel/shell/station.h"
#include "tunnel/shell/station_printer.h"

namespace nt {
namespace {

// The pairing code and the link confirmation on standard output, one line
// each and at once, for a script or a person watching; errors on standard error.
class ConsoleView : public LinkView, public ReceiptView {
public:
    explicit ConsoleView(PollEventLoop& loop) : loop_(loop) {}
    void show_link_state(LinkState) override {}
    void show_pairing_code(const std::string& code) override { std::cout << "KODE OTORISASI: " << code << std::endl; }
    void show_linked(const std::string& link_text) override { std::cout << "LINKED: " << link_text << std::endl; }
    void play_notification_sound() override {}
    void show_error(const std::string& message) override { std::cerr << "norvane_tunnel: " << message << std::endl; }
    void end_program() override { loop_.quit(0); }
    bool auto_rollback() const override { return false; }  // nobody is there to press ENTER
    void paper_rollback() override {}
    void show_job_selection(const std::string&, const std::string&) override {}
    void show_receipt(const std::vector<std::string>&, const CodePage&) override {}

private:
    PollEventLoop& loop_;
};

constexpr std::chrono::seconds kPrintQueueDrainTime{5};

int g_signal_write = -1;  // the one thing a signal handler may touch

void on_signal(int) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_signal_write, &byte, 1);
}

}  // namespace

int run_headless_program(const ProgramOptions& options) {
    PollEventLoop loop;
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
        std::cerr << "norvane_tunnel: cannot watch for signals\n";
        return 1;
    }
    g_signal_write = fds[1];
    loop.watch(fds[0], [&loop] { loop.quit(0); });
    struct sigaction action = {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);

    ConsoleView view(loop);  // before the station: its print queue reports here until it stops
    Station station(options);
    station.print_queue().set_reporter([&loop, &view](const std::string& message) {
        loop.post([&view, message] { view.show_error(message); });
    });
    for (const std::string& note : station.notes()) std::cerr << "norvane_tunnel: " << note << std::endl;
    std::cerr << "norvane_tunnel: station " << station.station_id() << ", " << station.printers().size()
              << " printer(s), server " << options.get("server", std::string(kDefaultServerUrl)) << ", settings in "
              << station.settings_dir() << std::endl;

    StationPrinter printer(station.output(), view, station.regional(), station.code_page(), station.printers());
    ServerLink link(loop, station.client(), view, printer, station.identity());
    link.set_notification_sound(false);
    link.start();
    const int status = loop.run();
    // Receipts already acknowledged get a moment to reach a spooler that is up.
    if (!station.print_queue().wait_until_empty(kPrintQueueDrainTime))
        std::cerr << "norvane_tunnel: receipts still waiting for the print spooler were not printed" << std::endl;
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    ::close(fds[0]);
    ::close(fds[1]);
    return status;
}

}  // namespace nt
