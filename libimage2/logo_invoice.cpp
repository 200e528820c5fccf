#include "libimage2/logo_invoice.h"

#include "tunnel/common/bounded_file.h"

namespace nt::logo {
namespace {

const char* language_name(PrinterLanguage language) {
    switch (language) {
        case PrinterLanguage::Escp9Pin: return "ESC/P 9-pin";
        case PrinterLanguage::Escp24Pin: return "ESC/P 24-pin";
        case PrinterLanguage::EscPos: return "ESC/POS";
    }
    return "";
}

// Counts separators plus one, so "a\r\nb" is 2 lines, and "a\r\n" is 2 as well.
size_t line_count(const std::string& text) {
    if (text.empty()) return 0;
    size_t lines = 1;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
    return lines;
}

}  // namespace

LogoPage logo_page(const LogoInvoice& invoice, const LibrarySettings& settings, std::string* why_no_logo) {
    LogoPage page;
    page.store_block = invoice.store_block;
    page.text = invoice.text;
    page.form_feed = settings.ends_with_form_feed(invoice.print_cycle);
    try {
        // Thrown inside the try so that a missing path takes the same way out as an unreadable
        // bitmap: page.logo stays empty and the reason is passed on.
        if (!invoice.logo_path) throw BitmapError("no bitmap named");
        page.logo = to_dots(read_bitmap_file(*invoice.logo_path), settings.dithering, settings.threshold);
    } catch (const BitmapError& e) {
        if (why_no_logo) *why_no_logo = e.what();
    }
    return page;
}

LogoInvoiceJob logo_invoice_job(const LogoInvoice& invoice, const LibrarySettings& settings) {
    std::string why_no_logo;
    const LogoPage page = logo_page(invoice, settings, &why_no_logo);
    LogoInvoiceJob job{logo_job_bytes(page, settings.language), ""};
    std::string& said = job.account;
    said = std::string("(") + language_name(settings.language) + "): ";
    said += page.logo ? "logo " + std::to_string(page.logo->width) + " x " + std::to_string(page.logo->height)
                      : "no logo (" + why_no_logo + ")";
    said += ", " + std::to_string(page.store_block.size()) + " store lines, " +
            std::to_string(line_count(page.text)) + " text lines";
    if (page.form_feed) said += ", form feed";
    for (const std::string& line : settings.ignored) said += "; ignored setting \"" + nt::quoted_part(line) + "\"";
    return job;
}

std::string print_logo_invoice(const LogoInvoice& invoice, const LibrarySettings& settings, PrinterSpooler& spooler,
                               const std::string& printer) {
    if (printer.empty()) {
        throw PrinterError("no printer: the print spooler has no default printer and LibImage2.ini names none");
    }
    const LogoInvoiceJob job = logo_invoice_job(invoice, settings);
    const std::string installed = installed_printer(spooler.printers(), printer);
    spooler.submit({installed, job.bytes});
    return "Printed on " + installed + " " + job.account;
}

}  // namespace nt::logo
