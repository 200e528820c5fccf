#include "tunnel/shell/station_printer.h"

#include "tunnel/receipt/render.h"

namespace nt {

StationPrinter::StationPrinter(ReceiptOutput& output, ReceiptView& view, const Regional& regional,
                               const std::string& code_page, std::vector<std::string> installed_printers)
    : output_(output), view_(view), code_page_(code_page), regional_(regional),
      installed_printers_(std::move(installed_printers)) {
    for (auto& month : regional_.month_names) month = code_page_.from_utf8(month);
}

void StationPrinter::print(const std::string& document) {
    std::optional<RenderedJob> job;
    try {
        job = render_job(document, RenderContext{regional_, &code_page_, LocalTime::now(), installed_printers_});
    } catch (const JobFailure& failure) {
        // What was written before the failure stays on screen for the user to see.
        if (!failure.template_name.empty()) view_.show_job_selection(failure.template_name, "");
        view_.show_receipt(failure.lines, code_page_);
        throw;
    }
    if (!job) return;
    view_.show_job_selection(job->template_name, job->printer);
    view_.show_receipt(job->lines, code_page_);
    try {
        output_.output_receipt(*job, view_);
    } catch (...) {
        view_.show_receipt(job->lines, code_page_);
        throw;
    }
    view_.show_receipt(job->lines, code_page_);
}

}  // namespace nt
