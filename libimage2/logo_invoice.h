#pragma once
#include <optional>
#include <string>
#include <vector>

#include "libimage2/library_settings.h"
#include "libimage2/logo_job.h"
#include "tunnel/devices/printer_spooler.h"

namespace nt::logo {

// The values of one call from the program, texts as they came (8-bit).
struct LogoInvoice {
    std::optional<std::string> logo_path;
    std::string text;                      // the invoice, lines separated by CR LF
    int print_cycle = 80;                  // 80 or 81
    std::vector<std::string> store_block;  // the store fields that were given, in order
};

// The page for an invoice: its bitmap as dots, or no logo when there is no
// readable bitmap (then `why_no_logo` gets the reason).
LogoPage logo_page(const LogoInvoice& invoice, const LibrarySettings& settings, std::string* why_no_logo = nullptr);

// The invoice as one raw job for the settings' printer language, and what
// it puts on paper in words ("(ESC/P 9-pin): logo 128 x 128, ...").
struct LogoInvoiceJob {
    std::string bytes;
    std::string account;
};
LogoInvoiceJob logo_invoice_job(const LogoInvoice& invoice, const LibrarySettings& settings);

// Prints logo_invoice_job() on `printer` of the spooler and says what was
// printed. Throws PrinterError when it cannot print.
std::string print_logo_invoice(const LogoInvoice& invoice, const LibrarySettings& settings, PrinterSpooler& spooler,
                               const std::string& printer);

}  // namespace nt::logo
