#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tunnel/receipt/codepage.h"
#include "tunnel/receipt/date_format.h"
#include "tunnel/receipt/job_error.h"
#include "tunnel/receipt/regional.h"

namespace nt {

// Everything a render depends on besides the JSON text: nothing in the
// receipt core reads the clock, the locale or a file by itself.
struct RenderContext {
    Regional regional;                            // month names already in the code page
    const CodePage* code_page = nullptr;          // texts of the job are converted with it
    LocalTime reading_time;                       // the job's `waktu_cetak`
    std::vector<std::string> installed_printers;  // in the spooler's order
};

// The job fields the image-library route passes on beside the text.
struct LogoFields {
    std::string nama_toko;
    std::string alamat_line1;  // slot 0 of the split store address
    std::string alamat_line2;  // slot 1
    std::string nama_kota;
    std::string tanggal;
    std::string kode;
};

// A rendered job: the template and printer selections and the receipt line
// buffer after the footer (printer_output in raw_job.h makes its bytes).
struct RenderedJob {
    std::string template_name;
    std::string printer;  // "" keeps the printer of the previous job
    std::vector<std::string> lines;
    LogoFields logo;
    // What the station says once for this sale, in its log and the window's
    // foot, beside printing it: a money text that probably reads wrong.
    std::vector<std::string> notices{};
};

// A job that failed part-way: the lines written before the failure stay
// available (the window shows them); nothing may be printed.
class JobFailure : public JobError {
public:
    JobFailure(const std::string& message, std::string template_name, std::vector<std::string> lines)
        : JobError(message), template_name(std::move(template_name)), lines(std::move(lines)) {}
    std::string template_name;  // "" when the failure came before the selection
    std::vector<std::string> lines;
};

// Renders one print document. Returns nothing when "transaksi" is not
// "cetaknota" (nothing to do); throws JobFailure when the job fails.
std::optional<RenderedJob> render_job(std::string_view json, const RenderContext& context);

}  // namespace nt
