#pragma once
#include <set>
#include <string>

#include "tunnel/devices/device_settings.h"
#include "tunnel/devices/image_library.h"
#include "tunnel/devices/print_cycle.h"
#include "tunnel/devices/printer_choice.h"
#include "tunnel/devices/program_folders.h"
#include "tunnel/devices/spool_queue.h"
#include "tunnel/receipt/render.h"

namespace nt {

// What the output stage needs from the window that shows the receipt.
class OutputView {
public:
    virtual ~OutputView() = default;
    // The "roll the paper back after printing" box.
    virtual bool auto_rollback() const = 0;
    // Rolls the paper back after the logo template (the rollback dialog);
    // called only when the box is ticked. Errors it throws are ignored.
    virtual void paper_rollback() = 0;
    // A fault worth a line in the log but no box: the drawer that did not open.
    virtual void note(const std::string& message) { (void)message; }
};

// The last stage of a print request: the receipt joins the print queue as
// one job value, or for the logo template goes through the image library,
// and then the cash drawer opens as configured.
//
// The logo invoice never holds the caller: the library renders it and the
// job joins `queue` behind the receipts before it; an older library that
// can only print by itself is called on the queue's thread, in the same turn.
class ReceiptOutput {
public:
    // The image library is looked for in the program's folder, the
    // fallback logo "tes.bmp" in the settings folder.
    ReceiptOutput(SpoolQueue& queue, PrinterChoice& printers, DeviceSettings& settings, ProgramFolders folders);

    // Prints on job.printer ("" keeps the previous one), which also gets
    // the drawer command of the "DEFAULT" port, whatever the route. Printer
    // errors leave by exception before the drawer step; drawer errors are
    // ignored.
    // The receipt is queued as one journal row with its kick and `request_id`.
    void output_receipt(const RenderedJob& job, OutputView& view, const std::string& request_id = "");

    PrintCycle& print_cycle() { return cycle_; }
    PrinterChoice& printers() { return printers_; }

private:
    // What went wrong when the library could not render the invoice; "" when nothing did.
    // The rendered invoice's printer and bytes go into `receipt`.
    std::string print_with_image_library(const RenderedJob& job, OutputView& view, JournalReceipt& receipt);
    // The drawer kick's bytes for the queue ("" for none) and, in `printer`, where they go.
    std::string open_drawer(const RenderedJob& job, OutputView& view, std::string& printer) noexcept;
    // Each fault of the drawer step once a run, not at every sale.
    void note_once(OutputView& view, const std::string& trouble);

    SpoolQueue& queue_;
    PrinterChoice& printers_;
    DeviceSettings& settings_;
    ProgramFolders folders_;
    ImageLibrary image_library_;
    PrintCycle cycle_;
    std::set<std::string> drawer_troubles_said_;
};

}  // namespace nt
