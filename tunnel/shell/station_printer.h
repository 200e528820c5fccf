#pragma once
#include <string>
#include <vector>

#include "tunnel/devices/receipt_output.h"
#include "tunnel/devices/spooler_watch.h"
#include "tunnel/link/link_view.h"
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
};

// One print request from JSON to paper: render, show, print, open the drawer.
class StationPrinter : public PrintHandler {
public:
    // `regional` as read from the settings; its month names are taken into the code page here.
    StationPrinter(ReceiptOutput& output, ReceiptView& view, const Regional& regional, const std::string& code_page,
                   std::vector<std::string> installed_printers);
    void print(const std::string& document) override;

private:
    ReceiptOutput& output_;
    ReceiptView& view_;
    CodePage code_page_;
    Regional regional_;
    std::vector<std::string> installed_printers_;
};

}  // namespace nt
