#include "tunnel/shell/station_printer.h"

#include "tunnel/receipt/raw_job.h"
#include "tunnel/receipt/render.h"
#include "tunnel/receipt/template_table.h"
#include "tunnel/shell/sale_faults.h"

namespace nt {
namespace {

// A request's acknowledgement, sent once: when released, or when the
// request ends without that.
class PendingAcknowledgement {
public:
    PendingAcknowledgement(PrintHandler::Acknowledge acknowledge, const StationPrinter::KeepThen& keep_then)
        : acknowledge_(std::move(acknowledge)), keep_then_(keep_then) {}
    ~PendingAcknowledgement() { release(); }
    PendingAcknowledgement(const PendingAcknowledgement&) = delete;
    PendingAcknowledgement& operator=(const PendingAcknowledgement&) = delete;

    void release() noexcept {
        if (!acknowledge_) return;
        PrintHandler::Acknowledge acknowledge = std::move(acknowledge_);
        acknowledge_ = nullptr;
        try {
            if (keep_then_) keep_then_(std::move(acknowledge));
            else acknowledge();
        } catch (...) {
            // Only memory can run out here; the server then learns nothing of this one.
        }
    }

private:
    PrintHandler::Acknowledge acknowledge_;
    const StationPrinter::KeepThen& keep_then_;
};

// The view as the output stage sees it, but the rollback dialog, which
// waits for a person, comes after the acknowledgement.
class AcknowledgeBeforeRollback : public OutputView {
public:
    AcknowledgeBeforeRollback(OutputView& view, PendingAcknowledgement& pending) : view_(view), pending_(pending) {}
    bool auto_rollback() const override { return view_.auto_rollback(); }
    void paper_rollback() override {
        pending_.release();
        view_.paper_rollback();
    }
    void note(const std::string& message) override { view_.note(message); }

private:
    OutputView& view_;
    PendingAcknowledgement& pending_;
};

}  // namespace

StationPrinter::StationPrinter(ReceiptOutput& output, ReceiptView& view, const Regional& regional,
                               const std::string& code_page, std::vector<std::string> installed_printers,
                               KeepThen keep_then)
    : keep_then_(std::move(keep_then)), output_(output), view_(view), code_page_(code_page), regional_(regional),
      installed_printers_(std::move(installed_printers)) {
    for (auto& month : regional_.month_names) month = code_page_.from_utf8(month);
}

void StationPrinter::print_request(const std::string& request_id, const std::string& document,
                                   Acknowledge acknowledge) {
    std::string kode;  // once rendered
    const auto named = [&](const std::exception& e) {
        if (kode.empty()) kode = sale_code(document).value_or("");
        return with_sale(e.what(), kode, request_id);
    };
    try {
        print_sale(request_id, document, std::move(acknowledge), kode);
    } catch (const JobFailure& failure) {
        throw JobFailure(named(failure), failure.template_name, failure.lines);
    } catch (const JobError& e) {
        throw JobError(named(e));
    } catch (const SpoolerUnavailable& e) {
        throw SpoolerUnavailable(named(e));
    } catch (const PrinterError& e) {
        throw PrinterError(named(e));
    }
}

void StationPrinter::print_sale(const std::string& request_id, const std::string& document, Acknowledge acknowledge,
                                std::string& kode) {
    PendingAcknowledgement pending(std::move(acknowledge), keep_then_);
    std::optional<RenderedJob> job;
    try {
        job = render_job(document, RenderContext{regional_, &code_page_, LocalTime::now(), installed_printers_});
    } catch (const JobFailure& failure) {
        // What was written before the failure stays on screen for the user to see.
        if (!failure.template_name.empty()) view_.show_job_selection(failure.template_name, "");
        view_.show_receipt(failure.lines, code_page_);
        view_.show_sale_notices({});  // the failure is said instead
        throw;
    }
    if (!job) return;
    kode = job->logo.kode;
    view_.show_job_selection(job->template_name, job->printer);
    // Shown once, as the printer gets it; it stays when printing fails.
    view_.show_receipt(buffer_lines(*job), code_page_);
    view_.show_sale_notices(job->notices);
    AcknowledgeBeforeRollback output_view(view_, pending);
    output_.output_receipt(*job, output_view, request_id);
    pending.release();
    // Printed as the name says, but the cashier should know: a misspelt name lands here.
    if (!find_template(job->template_name)) {
        const std::string receipt = kode.empty() ? "a sale without a code" : kode;
        view_.show_spooler_notice({job->printer, receipt, with_sale(no_layout_message(job->template_name), kode, ""),
                                   false});
    }
}

}  // namespace nt
