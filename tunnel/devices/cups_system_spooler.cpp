/*
 * Binds the system spooler and its watch to CUPS; each call hands over a new, separately owned
 * object.
 */
#include "tunnel/devices/system_spooler.h"

#include "tunnel/devices/cups_spooler.h"
#include "tunnel/devices/cups_watch.h"

namespace nt {

std::unique_ptr<PrinterSpooler> make_system_spooler() { return std::make_unique<CupsSpooler>(); }

std::unique_ptr<SpoolerWatch> make_system_spooler_watch() { return std::make_unique<CupsWatch>(); }

}  // namespace nt
