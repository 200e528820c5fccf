#pragma once
#include <memory>

#include "tunnel/devices/printer_spooler.h"
#include "tunnel/devices/spooler_watch.h"

namespace nt {

// The spooler of this system: CUPS on Linux, the Windows spooler on Windows.
std::unique_ptr<PrinterSpooler> make_system_spooler();

// What follows this system's jobs and printers (CupsWatch, WinspoolWatch).
std::unique_ptr<SpoolerWatch> make_system_spooler_watch();

}  // namespace nt
