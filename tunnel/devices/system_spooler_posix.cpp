/*
 * Provides the CUPS spooler behind the PrinterSpooler interface that callers share.
 */
#include "tunnel/devices/system_spooler.h"

#include "tunnel/devices/cups_spooler.h"

namespace nt {

std::unique_ptr<PrinterSpooler> make_system_spooler() { return std::make_unique<CupsSpooler>(); }

}  // namespace nt
