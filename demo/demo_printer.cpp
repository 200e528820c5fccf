// demo_printer: a private CUPS scheduler with one raw queue, "DEMO-KASIR",
// to a receipt printer emulator on loopback, for trying the station out on
// a machine without a printer. Prints CUPS_SERVER=<socket> once it is ready,
// then every job the emulator receives, readable, until SIGTERM or SIGINT.
// With --device-port PORT the queue prints to a printer already listening on
// that loopback port instead (the benchmark's own, which timestamps jobs).
// The emulator is also a direct printer (DIRECT=socket://... on stdout), and
// these options set how it answers: --paper-out, --cover-open, --offline,
// --paper-near-end, --drawer-open, --no-status, --no-process-id,
// --slow-read=MS (a pause after each 256 bytes), --close-after=BYTES (hangs
// up in the middle of a job) and --paper-runs-out-after=BYTES. SIGUSR1
// puts paper in and shuts the cover; --save-jobs=DIR writes what each job
// printed to DIR/job-N.bin.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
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

// The number after "=" in `arg` when it begins with `option`; -1 when it does not, or is no number.
long number_option(const std::string& arg, const std::string& option) {
    if (arg.rfind(option + "=", 0) != 0) return -1;
    const std::string value = arg.substr(option.size() + 1);
    if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos || value.size() > 9) return -1;
    return std::atol(value.c_str());
}

bool read_options(int argc, char** argv, int& device_port, nt::test::EmulatedPrinterState& state,
                  std::string& save_dir) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        long n = -1;
        if (arg == "--device-port" && i + 1 < argc) device_port = std::atoi(argv[++i]);
        else if (arg.rfind("--save-jobs=", 0) == 0 && arg.size() > 12) save_dir = arg.substr(12);
        else if (arg == "--paper-out") state.paper_out = true;
        else if (arg == "--cover-open") state.cover_open = true;
        else if (arg == "--offline") state.offline = true;
        else if (arg == "--paper-near-end") state.paper_near_end = true;
        else if (arg == "--drawer-open") state.drawer_signal = true;
        else if (arg == "--no-status") state.answers_status = false;
        else if (arg == "--no-process-id") state.answers_process_id = false;
        else if ((n = number_option(arg, "--slow-read")) >= 0) state.read_pause = std::chrono::milliseconds(n);
        else if ((n = number_option(arg, "--close-after")) > 0) state.close_after = static_cast<size_t>(n);
        else if ((n = number_option(arg, "--paper-runs-out-after")) > 0) state.paper_runs_out_after = static_cast<size_t>(n);
        else return false;
        if (arg == "--device-port" && device_port <= 0) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int device_port = 0;
    nt::test::EmulatedPrinterState state;
    std::string save_dir;
    if (!read_options(argc, argv, device_port, state, save_dir)) {
        std::cerr << "usage: demo_printer [--device-port PORT] [--paper-out] [--cover-open] [--offline] "
                     "[--paper-near-end] [--drawer-open] [--no-status] [--no-process-id] [--slow-read=MS] "
                     "[--close-after=BYTES] [--paper-runs-out-after=BYTES] [--save-jobs=DIR]\n";
        return 2;
    }
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);  // the emulator's thread inherits it

    nt::test::PrivateCupsd cupsd;
    if (!cupsd.failure().empty()) {
        std::cerr << "demo_printer: " << cupsd.failure() << "\n";
        return 1;
    }
    nt::test::ReceiptPrinterEmulator printer(state);
    try {
        cupsd.add_raw_queue("DEMO-KASIR", device_port ? device_port : printer.port());
    } catch (const std::exception& e) {
        std::cerr << "demo_printer: " << e.what() << "\n";
        return 1;
    }
    std::cout << "CUPS_SERVER=" << cupsd.socket_path() << std::endl;
    std::cout << "DIRECT=" << printer.uri() << std::endl;
    std::cerr << "demo_printer: queue DEMO-KASIR prints to 127.0.0.1:" << (device_port ? device_port : printer.port())
              << std::endl;

    size_t shown = 0;
    const timespec second{1, 0};
    for (;;) {
        const int signal = sigtimedwait(&stop, nullptr, &second);
        if (signal == SIGTERM || signal == SIGINT) break;
        if (signal == SIGUSR1) printer.change([](auto& s) { s.paper_out = s.cover_open = false; });
        // What reached the paper: a direct printer's status questions are not on it.
        auto jobs = printer.wait_for_printed(shown + 1, std::chrono::seconds(0));
        for (; shown < jobs.size(); ++shown) {
            const nt::test::EmulatedJob& job = jobs[shown];
            // Saved before it is shown, so that a reader of the line finds the whole file.
            if (!save_dir.empty())
                std::ofstream(save_dir + "/job-" + std::to_string(shown + 1) + ".bin", std::ios::binary) << job.printed;
            std::cout << "\n----- receipt printer: job " << shown + 1 << ", " << job.printed.size() << " of "
                      << job.received.size() << " bytes printed" << (job.hung_up ? ", hung up" : "") << " -----\n"
                      << readable(job.printed) << "\n----- end of job " << shown + 1 << " -----" << std::endl;
        }
    }
    return 0;
}
