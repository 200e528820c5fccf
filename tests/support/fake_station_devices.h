/*
 * Stands in for the real devices: successful calls are kept in vectors that a test reads
 * afterwards, so nothing is printed or opened.
 */
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tunnel/shell/station_devices.h"

// Records what the windows and dialogs print and open; `fail_with` makes
// printing and the drawer kick fail with that message.
struct FakeDevices : nt::StationDevices {
    struct Job {
        std::string printer;
        std::string bytes;
    };
    std::vector<Job> jobs;
    std::vector<nt::DeviceSettings> drawer_kicks;
    std::vector<std::string> printers_at_kick;
    std::vector<std::string> openers;
    std::string fail_with;

    void print_raw(const std::string& printer, std::string_view bytes) override {
        // Throws before recording, so jobs holds only prints that succeeded. The bytes are copied
        // below because a string_view does not own them.
        if (!fail_with.empty()) throw std::runtime_error(fail_with);
        jobs.push_back({printer, std::string(bytes)});
    }
    void open_cash_drawer(const nt::DeviceSettings& settings, const std::string& printer) override {
        if (!fail_with.empty()) throw std::runtime_error(fail_with);
        // Both vectors grow together, so the same index gives the settings and the printer of one
        // kick.
        drawer_kicks.push_back(settings);
        printers_at_kick.push_back(printer);
    }
    void run_drawer_program(const std::string& option) override { openers.push_back(option); }
    std::vector<std::string> resumed;
    void resume_queue(const std::string& printer) override { resumed.push_back(printer); }
};
