#pragma once
#include <memory>

#include "tunnel/devices/printer_spooler.h"

namespace nt {

// The spooler of this system: CUPS on Linux, the Windows spooler on Windows.
std::unique_ptr<PrinterSpooler> make_system_spooler();

}  // namespace nt
