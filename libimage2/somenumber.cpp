// The entries the program calls for the logo invoice. Nothing may escape
// them: every failure becomes the result text, which the program ignores.
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <string>

#include "libimage2/library_platform.h"
#include "libimage2/library_settings.h"
#include "libimage2/logo_invoice.h"
#include "tunnel/devices/libimage2_abi.h"
#include "tunnel/devices/system_spooler.h"

namespace {

std::optional<std::string> text_of(const char* p) { return p ? std::optional<std::string>(p) : std::nullopt; }

// The system's default printer (as `lp` picks it on Linux); "" when there
// is none or the spooler cannot be asked.
std::string default_printer(nt::PrinterSpooler& spooler) {
    try {
        return spooler.default_printer().value_or("");
    } catch (const nt::PrinterError&) {
        return "";
    }
}

nt::logo::LibrarySettings library_settings() {
    return nt::logo::read_library_settings(nt::logo::library_folder() / "LibImage2.ini");
}

// The store fields that were given, in their order.
nt::logo::LogoInvoice invoice_of(const char* logo_path, const char* text, int32_t print_cycle, const char* nama_toko,
                                 const char* alamat_line1, const char* alamat_line2, const char* nama_kota,
                                 const char* tanggal, const char* kode) {
    nt::logo::LogoInvoice invoice{text_of(logo_path), text ? text : "", print_cycle, {}};
    for (const char* field : {nama_toko, alamat_line1, alamat_line2, nama_kota, tanggal, kode}) {
        if (field) invoice.store_block.emplace_back(field);
    }
    return invoice;
}

// Byte by byte: the texts are single-byte code page text, mostly ASCII.
wchar_t* malloced_wide(const std::string& text) {
    auto* wide = static_cast<wchar_t*>(std::malloc((text.size() + 1) * sizeof(wchar_t)));
    if (!wide) return nullptr;
    for (size_t i = 0; i < text.size(); ++i) wide[i] = static_cast<unsigned char>(text[i]);
    wide[text.size()] = L'\0';
    return wide;
}

// A malloc()ed copy, NUL-terminated past `size` bytes.
char* malloced_copy(const std::string& bytes) {
    auto* copy = static_cast<char*>(std::malloc(bytes.size() + 1));
    if (!copy) throw std::bad_alloc();
    std::memcpy(copy, bytes.data(), bytes.size());
    copy[bytes.size()] = '\0';
    return copy;
}

}  // namespace

extern "C" NT_LIBIMAGE2_EXPORT void somenumber(wchar_t** result, const char* logo_path, const char* text,
                                               int32_t print_cycle, unsigned char /*auto_rollback: the program's*/,
                                               const char* nama_toko, const char* alamat_line1,
                                               const char* alamat_line2, const char* nama_kota, const char* tanggal,
                                               const char* kode) {
    static_assert(std::is_same_v<decltype(somenumber), nt_somenumber_fn>);
    std::string said;
    try {
        const auto invoice =
            invoice_of(logo_path, text, print_cycle, nama_toko, alamat_line1, alamat_line2, nama_kota, tanggal, kode);
        const auto settings = library_settings();
        const auto spooler = nt::make_system_spooler();
        const std::string printer = settings.printer.empty() ? default_printer(*spooler) : settings.printer;
        said = nt::logo::print_logo_invoice(invoice, settings, *spooler, printer);
    } catch (const std::exception& e) {
        said = std::string("Not printed: ") + e.what();
    } catch (...) {
        said = "Not printed: unknown error";
    }
    if (result) *result = malloced_wide(said);
}

// The same page as somenumber prints, handed back instead. The default
// printer is left to the program, which asks the spooler when it prints:
// a spooler that is down just now must not decide where the page goes.
extern "C" NT_LIBIMAGE2_EXPORT int somenumber_job(wchar_t** result, char** printer, char** job, size_t* job_size,
                                                  const char* logo_path, const char* text, int32_t print_cycle,
                                                  unsigned char /*auto_rollback: the program's*/,
                                                  const char* nama_toko, const char* alamat_line1,
                                                  const char* alamat_line2, const char* nama_kota,
                                                  const char* tanggal, const char* kode) {
    static_assert(std::is_same_v<decltype(somenumber_job), nt_somenumber_job_fn>);
    std::string said;
    char* printer_copy = nullptr;
    try {
        const auto invoice =
            invoice_of(logo_path, text, print_cycle, nama_toko, alamat_line1, alamat_line2, nama_kota, tanggal, kode);
        const auto settings = library_settings();
        const nt::logo::LogoInvoiceJob rendered = nt::logo::logo_invoice_job(invoice, settings);
        printer_copy = malloced_copy(settings.printer);
        char* job_copy = malloced_copy(rendered.bytes);
        *printer = printer_copy;
        *job = job_copy;
        *job_size = rendered.bytes.size();
        if (result) {
            const std::string where = settings.printer.empty() ? "the default printer" : settings.printer;
            *result = malloced_wide("For " + where + " " + rendered.account);
        }
        return 1;
    } catch (const std::exception& e) {
        said = std::string("Not rendered: ") + e.what();
    } catch (...) {
        said = "Not rendered: unknown error";
    }
    std::free(printer_copy);
    if (result) *result = malloced_wide(said);
    return 0;
}
