// The entry the program calls for the logo invoice. Nothing may escape it:
// every failure becomes the result text, which the program ignores.
#include <cstdlib>
#include <cwchar>
#include <string>

#include "libimage2/library_platform.h"
#include "libimage2/library_settings.h"
#include "libimage2/logo_invoice.h"
#include "tunnel/devices/libimage2_abi.h"
#include "tunnel/devices/system_spooler.h"

namespace {

std::optional<std::string> text_of(const char* p) { return p ? std::optional<std::string>(p) : std::nullopt; }

// Byte by byte: the texts are single-byte code page text, mostly ASCII.
wchar_t* malloced_wide(const std::string& text) {
    auto* wide = static_cast<wchar_t*>(std::malloc((text.size() + 1) * sizeof(wchar_t)));
    if (!wide) return nullptr;
    for (size_t i = 0; i < text.size(); ++i) wide[i] = static_cast<unsigned char>(text[i]);
    wide[text.size()] = L'\0';
    return wide;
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
        nt::logo::LogoInvoice invoice{text_of(logo_path), text ? text : "", print_cycle, {}};
        for (const char* field : {nama_toko, alamat_line1, alamat_line2, nama_kota, tanggal, kode}) {
            if (field) invoice.store_block.emplace_back(field);
        }
        const auto settings = nt::logo::read_library_settings(nt::logo::library_folder() / "LibImage2.ini");
        const auto spooler = nt::make_system_spooler();
        const std::string printer = settings.printer.empty() ? nt::logo::default_printer() : settings.printer;
        said = nt::logo::print_logo_invoice(invoice, settings, *spooler, printer);
    } catch (const std::exception& e) {
        said = std::string("Not printed: ") + e.what();
    } catch (...) {
        said = "Not printed: unknown error";
    }
    if (result) *result = malloced_wide(said);
}
