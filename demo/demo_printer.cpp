// demo_printer: a private CUPS scheduler with one raw queue, "DEMO-KASIR",
// to a receipt printer emulator on loopback, for trying the station out on
// a machine without a printer. Prints CUPS_SERVER=<socket> once it is ready,
// then every job the emulator receives, readable, until SIGTERM or SIGINT.
// With --device-port PORT the queue prints to a printer already listening on
// that loopback port instead (the benchmark's own, which timestamps jobs).
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "demo/printer_emulator.h"
#include "demo/private_cupsd.h"

namespace {

// The receipt as a person reads it: text lines, commands in angle brackets.
std::string readable(const std::string& job) {
    std::string out;
    for (unsigned char c : job) {
        if (c == '\n' || c == '\t' || (c >= 0x20 && c < 0x7f)) out.push_back(static_cast<char>(c));
        else if (c == '\r') continue;
        else if (c == 0x1b) out += "<ESC>";
        else if (c == 0x1d) out += "<GS>";
        else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02X>", c);
            out += hex;
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int device_port = 0;
    if (argc == 3 && std::string(argv[1]) == "--device-port") device_port = std::atoi(argv[2]);
    if (argc != 1 && device_port <= 0) {
        std::cerr << "usage: demo_printer [--device-port PORT]\n";
        return 2;
    }
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);  // the emulator's thread inherits it

    nt::test::PrivateCupsd cupsd;
    if (!cupsd.failure().empty()) {
        std::cerr << "demo_printer: " << cupsd.failure() << "\n";
        return 1;
    }
    nt::test::ReceiptPrinterEmulator printer;
    try {
        cupsd.add_raw_queue("DEMO-KASIR", device_port ? device_port : printer.port());
    } catch (const std::exception& e) {
        std::cerr << "demo_printer: " << e.what() << "\n";
        return 1;
    }
    std::cout << "CUPS_SERVER=" << cupsd.socket_path() << std::endl;
    std::cerr << "demo_printer: queue DEMO-KASIR prints to 127.0.0.1:" << (device_port ? device_port : printer.port())
              << std::endl;

    size_t shown = 0;
    const timespec second{1, 0};
    while (sigtimedwait(&stop, nullptr, &second) < 0) {
        auto jobs = printer.wait_for_jobs(shown + 1, std::chrono::seconds(0));
        for (; shown < jobs.size(); ++shown) {
            std::cout << "\n----- receipt printer: job " << shown + 1 << ", " << jobs[shown].size() << " bytes -----\n"
                      << readable(jobs[shown]) << "\n----- end of job " << shown + 1 << " -----" << std::endl;
        }
    }
    return 0;
}
