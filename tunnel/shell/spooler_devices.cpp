#include "tunnel/shell/spooler_devices.h"

#include "tunnel/devices/cash_drawer.h"
#include "tunnel/devices/drawer_program.h"

namespace nt {

void SpoolerDevices::print_raw(const std::string& printer, std::string_view bytes) {
    spooler_.select(printer);
    RawJob job(spooler_);
    job.write(bytes);
    job.end();
}

void SpoolerDevices::open_cash_drawer(const DeviceSettings& settings, const std::string& printer) {
    nt::open_cash_drawer(settings, spooler_, printer);
}

void SpoolerDevices::run_drawer_program(const std::string& option) {
    // The dialog's test shows the opener's window, unlike the run after a print.
    DeviceSettings test;
    test.drawer_program_port = option;
    nt::run_drawer_program(test, folders_, false);
}

}  // namespace nt
