#pragma once
#include <memory>
#include <string>
#include <vector>

#include "tunnel/devices/direct_spooler.h"
#include "tunnel/devices/printer_spooler.h"
#include "tunnel/shell/program_options.h"

namespace nt {

// The printer.NAME=URI settings in their order. A URI that does not parse,
// one this system cannot drive, or a name set twice (in any case) is
// std::invalid_argument beginning with where it was set.
std::vector<DirectPrinterSetting> direct_printer_settings(const ProgramOptions& options);

// `system` joined by the direct printers of `options`; `system` itself when
// there are none. A direct printer with the name of one of the spooler's is
// std::invalid_argument as above (a spooler that cannot be asked just now is
// not asked). `joined` is the new spooler, or null.
std::unique_ptr<PrinterSpooler> with_direct_printers(std::unique_ptr<PrinterSpooler> system,
                                                     const ProgramOptions& options, DirectSpooler*& joined);

}  // namespace nt
