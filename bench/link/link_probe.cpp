// link_probe URL IDLE_SECONDS
// Holds one link to the tunnel server on the Qt event loop, as the program
// does. Once connected it waits a second, then measures its own CPU time
// over IDLE_SECONDS and prints "idle_cpu_ms=... wall_ms=..."; print
// requests are acknowledged and dropped; "EXIT_OKE" ends it.
#include <sys/resource.h>

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <string>

#include "tunnel/link/loop/qt/qt_event_loop.h"
#include "tunnel/link/protocol/server_link.h"
#include "tunnel/link/transport/ws_client.h"

namespace {

// User and system time of the whole process, its threads included, in milliseconds since it
// started; a single value says little, so callers subtract two readings.
double cpu_ms() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

struct ProbeView : nt::LinkView {
    void show_link_state(nt::LinkState state) override {
        // measuring is set once and not cleared, so a link that drops and connects again does not
        // start a second measurement on top of the first.
        if (state == nt::LinkState::Connected && !measuring) {
            measuring = true;
            QTimer::singleShot(1000, [this] {
                const double cpu0 = cpu_ms();
                const auto wall0 = std::chrono::steady_clock::now();
                // Both starting values are captured by copy, because the outer lambda has returned
                // long before this timer fires. With 5 idle seconds wall_ms comes out near 5000.
                QTimer::singleShot(idle_seconds * 1000, [this, cpu0, wall0] {
                    const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - wall0);
                    std::printf("idle_cpu_ms=%.1f wall_ms=%lld\n", cpu_ms() - cpu0,
                                static_cast<long long>(wall.count()));
                    // Standard output into a pipe or file is block buffered, so without the flush
                    // a reader would see the line only when the probe exits.
                    std::fflush(stdout);
                });
            });
        }
    }
    void show_pairing_code(const std::string&) override {}
    void show_linked(const std::string&) override {}
    void play_notification_sound() override {}
    void show_error(const std::string& message) override { std::fprintf(stderr, "error: %s\n", message.c_str()); }
    void end_program() override { QCoreApplication::quit(); }

    int idle_seconds = 5;
    bool measuring = false;
};

struct DropPrinter : nt::PrintHandler {
    // Acknowledges at once without looking at the job, so no printing work enters the CPU figure.
    void print(const std::string&, Acknowledge acknowledge) override { acknowledge(); }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: link_probe ws://HOST:PORT/ IDLE_SECONDS\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    nt::QtEventLoop loop;
    nt::WsClient client(nt::parse_ws_url(argv[1]));
    ProbeView view;
    // Text that is not a number makes std::stoi throw, which nothing here catches, so the probe
    // ends before it connects.
    view.idle_seconds = std::stoi(argv[2]);
    DropPrinter printer;
    {
        // The inner block destroys the link as soon as exec() returns, while the loop, client,
        // view and printer handed to it still exist.
        nt::ServerLink link(loop, client, view, printer, nt::LinkIdentity{"RIV-EZERODIPROBE", {}, {"STRUK"}});
        link.start();
        app.exec();
    }
    return 0;
}
