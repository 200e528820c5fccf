#include "tunnel/devices/receipt_output.h"

#include <cstdlib>
#include <filesystem>

#include "tunnel/devices/cash_drawer.h"
#include "tunnel/devices/drawer_program.h"
#include "tunnel/platform/utf8_path.h"
#include "tunnel/receipt/raw_job.h"
#include "tunnel/receipt/template_names.h"

namespace nt {
namespace {

bool file_exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(utf8_path(path), ec);
}

// The values of one library call, owned, so the call can wait its turn.
struct ImageLibraryCall {
    std::string logo_path;
    std::string text;
    int32_t print_cycle = 80;
    bool auto_rollback = false;
    LogoFields fields;

    // The library takes a missing text as "nothing", not as an empty string.
    static const char* text_or_null(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

    // Calls `entry` with `results...` before the eleven values' last ten.
    template <class Entry, class... Results>
    auto operator()(Entry* entry, wchar_t** result, Results... results) const {
        const LogoFields& f = fields;
        return entry(result, results..., text_or_null(logo_path), text_or_null(text), print_cycle,
                     static_cast<unsigned char>(auto_rollback ? 1 : 0), text_or_null(f.nama_toko),
                     text_or_null(f.alamat_line1), text_or_null(f.alamat_line2), text_or_null(f.nama_kota),
                     text_or_null(f.tanggal), text_or_null(f.kode));
    }
};

// The library's result text, for a message: ASCII kept, the rest '?'.
std::string narrow(const wchar_t* text) {
    std::string out;
    for (; text && *text; ++text) out += *text > 0 && *text < 0x80 ? static_cast<char>(*text) : '?';
    return out;
}

}  // namespace

ReceiptOutput::ReceiptOutput(SpoolQueue& queue, PrinterChoice& printers, DeviceSettings& settings,
                             ProgramFolders folders)
    : queue_(queue),
      printers_(printers),
      settings_(settings),
      folders_(std::move(folders)),
      image_library_(image_library_path(folders_.program)) {}

void ReceiptOutput::output_receipt(const RenderedJob& job, OutputView& view, const std::string& request_id) {
    cycle_.advance();
    std::string not_rendered;
    // The receipt and its drawer kick are one row of the journal, with the sale's code.
    JournalReceipt receipt;
    receipt.request_id = request_id;
    receipt.kode = job.logo.kode;
    receipt.template_name = job.template_name;
    if (job.template_name == kLogoTemplate) {
        not_rendered = print_with_image_library(job, view, receipt);
    } else {
        receipt.printer = printers_.choose(job.printer);
        receipt.job = printer_output(job);
    }
    std::string kick_printer;
    std::string kick = open_drawer(job, view, kick_printer);
    if (!kick.empty() && (receipt.job.empty() || kick_printer != receipt.printer)) {
        // Its own row where it goes elsewhere, or where the library printed the receipt itself.
        JournalReceipt alone = receipt;
        alone.job.clear();
        alone.printer = kick_printer;
        alone.drawer_kick = std::move(kick);
        queue_.submit_receipt(std::move(receipt));
        queue_.submit_receipt(std::move(alone));
    } else {
        receipt.drawer_kick = std::move(kick);
        queue_.submit_receipt(std::move(receipt));
    }
    // Said after the drawer, which a sale opens whatever the paper does.
    if (!not_rendered.empty()) throw PrinterError("The logo invoice was not printed: " + not_rendered);
}

std::string ReceiptOutput::print_with_image_library(const RenderedJob& job, OutputView& view, JournalReceipt& receipt) {
    std::string not_rendered;
    // A missing library prints nothing and says nothing; the rollback and
    // the drawer still follow.
    nt_somenumber_job_fn* render = image_library_.job_entry();
    nt_somenumber_fn* print = render ? nullptr : image_library_.entry();
    if (render || print) {
        if (!file_exists(settings_.logo_path)) settings_.logo_path = folders_.settings + "/tes.bmp";
        ImageLibraryCall call{settings_.logo_path, printer_output(job), cycle_.value(), view.auto_rollback(),
                              job.logo};
        if (render) {
            wchar_t* result = nullptr;
            char* printer = nullptr;
            char* bytes = nullptr;
            size_t size = 0;
            const int rendered = call(render, &result, &printer, &bytes, &size);
            std::string printer_name = printer ? printer : "";
            std::string job_bytes = bytes ? std::string(bytes, size) : std::string();
            if (!rendered) not_rendered = result ? narrow(result) : "the image library gave no reason";
            std::free(result);
            std::free(printer);
            std::free(bytes);
            if (rendered && !job_bytes.empty()) {
                receipt.printer = std::move(printer_name);
                receipt.job = std::move(job_bytes);
            }
        } else {
            // An older library prints by itself, through its own spooler:
            // held in line with the receipts, and never on the caller's thread.
            queue_.call_in_turn([print, call = std::move(call)] {
                wchar_t* result = nullptr;
                call(print, &result);
                std::free(result);
            });
        }
    }
    if (view.auto_rollback()) {
        try {
            view.paper_rollback();
        } catch (...) {
        }
    }
    return not_rendered;
}

std::string ReceiptOutput::open_drawer(const RenderedJob& job, OutputView& view, std::string& printer) noexcept {
    std::string kick;
    // One guard for both: a drawer that fails never fails the sale.
    try {
        if (settings_.drawer_program_enabled) {
            std::string trouble = drawer_program_trouble(settings_, folders_);
            if (trouble.empty() && !run_drawer_program(settings_, folders_))
                trouble = "The drawer program for \"" + settings_.drawer_program_port + "\" could not be started";
            note_once(view, trouble);
        }
        if (settings_.drawer_command_enabled) {
            note_once(view, open_cash_drawer(settings_, [&](std::string bytes) {
                          printer = printers_.choose(job.printer);
                          kick = std::move(bytes);
                      }));
        }
    } catch (...) {
    }
    return kick;
}

void ReceiptOutput::note_once(OutputView& view, const std::string& trouble) {
    if (trouble.empty() || !drawer_troubles_said_.insert(trouble).second) return;
    try {
        view.note(trouble);
    } catch (...) {
    }
}

}  // namespace nt
