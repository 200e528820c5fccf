#pragma once
#include "tunnel/devices/drawer_state.h"
#include "tunnel/devices/queue_notice.h"
#include "tunnel/link/protocol/link_view.h"
#include "tunnel/shell/reprinter.h"
#include "tunnel/shell/station_printer.h"

namespace nt {

// A front end of the station: the window, or the console without one. It
// shows the link and the receipts and answers the print path's questions.
class StationView : public LinkView, public ReceiptView {
public:
    // A receipt the print queue gave up or cannot be sure of; a window
    // offers to print that sale again where the notice says so.
    virtual void show_queue_notice(const QueueNotice& notice) { show_error(notice.message); }
    // What became of a receipt this view asked to print again.
    virtual void show_reprint_outcome(const ReprintOutcome& outcome) {
        if (!outcome.printed) show_error(outcome.message);
    }
    // A direct printer's cash drawer as its connector tells it, once per change.
    virtual void show_drawer_state(const std::string& printer, DrawerState state) {
        (void)printer;
        (void)state;
    }
};

}  // namespace nt
