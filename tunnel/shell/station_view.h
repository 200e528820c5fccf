#pragma once
#include "tunnel/link/protocol/link_view.h"
#include "tunnel/shell/station_printer.h"

namespace nt {

// A front end of the station: the window, or the console without one. It
// shows the link and the receipts and answers the print path's questions.
class StationView : public LinkView, public ReceiptView {};

}  // namespace nt
