#pragma once
#include <string>

#include "tunnel/devices/printer_spooler.h"
#include "tunnel/devices/program_folders.h"
#include "tunnel/shell/station_devices.h"

namespace nt {

// The dialogs' printer and drawer actions on the real spooler and openers.
class SpoolerDevices : public StationDevices {
public:
    SpoolerDevices(PrinterSpooler& spooler, ProgramFolders folders) : spooler_(spooler), folders_(std::move(folders)) {}
    void print_raw(const std::string& printer, std::string_view bytes) override;
    void open_cash_drawer(const DeviceSettings& settings, const std::string& printer) override;
    void run_drawer_program(const std::string& option) override;

private:
    PrinterSpooler& spooler_;
    ProgramFolders folders_;
};

}  // namespace nt
