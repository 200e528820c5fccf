#include "tunnel/devices/system_spooler.h"

#include "tunnel/devices/windows/winspool_spooler.h"
#include "tunnel/devices/windows/winspool_watch.h"

namespace nt {

std::unique_ptr<PrinterSpooler> make_system_spooler() { return std::make_unique<WinspoolSpooler>(); }

std::unique_ptr<SpoolerWatch> make_system_spooler_watch() { return std::make_unique<WinspoolWatch>(); }

}  // namespace nt
