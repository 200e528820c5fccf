#pragma once
#include <string>

#include "tunnel/devices/device_settings.h"
#include "tunnel/devices/image_library.h"
#include "tunnel/devices/print_cycle.h"
#include "tunnel/devices/program_folders.h"
#include "tunnel/devices/printer_spooler.h"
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
};

// The last stage of a print request: the receipt goes to its printer as one
// raw job, or for the logo template to the image library, and then the
// cash drawer opens as configured.
class ReceiptOutput {
public:
    // The image library is looked for in the program's folder, the
    // fallback logo "tes.bmp" in the settings folder.
    ReceiptOutput(PrinterSpooler& spooler, DeviceSettings& settings, ProgramFolders folders);

    // Appends the feed lines to job.lines (they stay, as the window shows
    // them) and prints on job.printer ("" keeps the previous one), which
    // also gets the drawer command of the "DEFAULT" port, whatever the
    // route. Printer errors leave by exception before the drawer step;
    // drawer errors are ignored.
    void output_receipt(RenderedJob& job, OutputView& view);

    PrintCycle& print_cycle() { return cycle_; }

private:
    void print_with_image_library(const RenderedJob& job, OutputView& view);
    void open_drawer(const std::string& printer) noexcept;

    PrinterSpooler& spooler_;
    DeviceSettings& settings_;
    ProgramFolders folders_;
    ImageLibrary image_library_;
    PrintCycle cycle_;
};

}  // namespace nt
