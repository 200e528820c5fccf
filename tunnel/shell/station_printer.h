#pragma once
#include <string>
#include <vector>

#include "tunnel/devices/receipt_output.h"
#include "tunnel/devices/spooler_watch.h"
#include "tunnel/link/protocol/link_view.h"
#include "tunnel/receipt/codepage.h"
#include "tunnel/receipt/regional.h"

namespace nt {

// Where a job shows while it prints: the window's boxes and receipt view,
// or the console.
class ReceiptView : public OutputView {
public:
    // The job's template and printer become the current ones ("" keeps the printer).
    virtual void show_job_selection(const std::string& template_name, const std::string& printer) = 0;
    // The receipt line buffer, in the printer's code page.
    virtual void show_receipt(const std::vector<std::string>& lines, const CodePage& code_page) = 0;
    // A printer at fault or well again, or a receipt the spooler did not
    // print, said once. A view without a place for it shows nothing.
    virtual void show_spooler_notice(const SpoolerNotice& notice) { (void)notice; }
    // What reading the sale just rendered found for the cashier to check (a
    // money text that probably reads wrong), said once per sale; empty for a
    // sale without. A window keeps it at its foot until the next sale.
    virtual void show_sale_notices(const std::vector<std::string>& notices) { (void)notices; }
};

// One print request from JSON to paper: render, show, print, open the drawer.
class StationPrinter : public PrintHandler {
public:
    // Hands an acknowledgement over to be sent once the jobs queued so far
    // are kept on disk (the print queue's after_kept).
    using KeepThen = std::function<void(Acknowledge)>;

    // `regional` as read from the settings; its month names are taken into
    // the code page here. Without `keep_then` a request is acknowledged as
    // soon as its jobs are handed to the output.
    StationPrinter(ReceiptOutput& output, ReceiptView& view, const Regional& regional, const std::string& code_page,
                   std::vector<std::string> installed_printers, KeepThen keep_then = {});
    // The request is acknowledged once its receipt (and drawer kick) are
    // queued and kept, or once it failed; for the logo template before the
    // rollback dialog waits for the user. A fault leaves as the exception it
    // was, its message naming the sale ("kode", else the request's name).
    // A template name without a layout prints as the name says, and is told
    // as the sale's notice.
    void print(const std::string& document, Acknowledge acknowledge) override {
        print_request("", document, std::move(acknowledge));
    }
    void print_request(const std::string& request_id, const std::string& document, Acknowledge acknowledge) override;

private:
    void print_sale(const std::string& request_id, const std::string& document, Acknowledge acknowledge,
                    std::string& kode);

    KeepThen keep_then_;
    ReceiptOutput& output_;
    ReceiptView& view_;
    CodePage code_page_;
    Regional regional_;
    std::vector<std::string> installed_printers_;
};

}  // namespace nt
