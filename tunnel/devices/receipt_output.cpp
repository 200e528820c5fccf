#include "tunnel/devices/receipt_output.h"

#include <cstdlib>
#include <filesystem>

#include "tunnel/devices/cash_drawer.h"
#include "tunnel/devices/drawer_program.h"
#include "tunnel/receipt/raw_job.h"
#include "tunnel/receipt/template_names.h"

namespace nt {
namespace {

// The library takes a missing text as "nothing", not as an empty string.
const char* text_or_null(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

bool file_exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

ReceiptOutput::ReceiptOutput(PrinterSpooler& spooler, DeviceSettings& settings, ProgramFolders folders)
    : spooler_(spooler),
      settings_(settings),
      folders_(std::move(folders)),
      image_library_(image_library_path(folders_.program)) {}

void ReceiptOutput::output_receipt(RenderedJob& job, OutputView& view) {
    append_feed_lines(job.lines, job.template_name);
    cycle_.advance();
    // The receipt and its drawer kick carry the sale's code.
    spooler_.set_job_name(job.logo.kode);
    if (job.template_name == kLogoTemplate) {
        print_with_image_library(job, view);
    } else {
        spooler_.select(job.printer);
        RawJob raw(spooler_);
        raw.write(raw_job_bytes(job.lines));
        raw.end();
    }
    open_drawer(job.printer);
}

void ReceiptOutput::print_with_image_library(const RenderedJob& job, OutputView& view) {
    // A missing library prints nothing and says nothing; the rollback and
    // the drawer still follow.
    if (nt_somenumber_fn* somenumber = image_library_.entry()) {
        if (!file_exists(settings_.logo_path)) settings_.logo_path = folders_.settings + "/tes.bmp";
        std::string text = join_lines(job.lines);
        const LogoFields& f = job.logo;
        wchar_t* result = nullptr;
        somenumber(&result, text_or_null(settings_.logo_path), text_or_null(text), cycle_.value(),
                   view.auto_rollback() ? 1 : 0, text_or_null(f.nama_toko), text_or_null(f.alamat_line1),
                   text_or_null(f.alamat_line2), text_or_null(f.nama_kota), text_or_null(f.tanggal),
                   text_or_null(f.kode));
        std::free(result);
    }
    if (view.auto_rollback()) {
        try {
            view.paper_rollback();
        } catch (...) {
        }
    }
}

void ReceiptOutput::open_drawer(const std::string& printer) noexcept {
    // One guard for both: a drawer that fails never fails the sale.
    try {
        if (settings_.drawer_program_enabled) run_drawer_program(settings_, folders_);
        if (settings_.drawer_command_enabled) open_cash_drawer(settings_, spooler_, printer);
    } catch (...) {
    }
}

}  // namespace nt
