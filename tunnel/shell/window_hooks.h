#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tunnel/devices/journal_receipt.h"

namespace nt {

class RunningStation;

// What a window's controls set going on the running station, the same in
// every window. An empty hook does nothing.
struct WindowHooks {
    std::function<void()> start_link;          // "Connect" (bkoneksi)
    std::function<void()> render_payload;      // hidden "Print" buttons: the driver on the current payload
    std::function<void()> before_exit;         // tray "Close": "EXIT" when connected
    std::function<void()> sample_request;      // hidden "Print" (sdfsdf)
    std::function<void(bool)> sound_switched;  // "Suara Notifikasi"
    // "Nota Terakhir": the journal's latest receipts, newest first.
    std::function<std::vector<JournalReceipt>()> latest_receipts;
    // "Cetak Ulang", and a message's offer: the outcome comes back to the
    // view (show_reprint_outcome) on the main thread.
    std::function<void(const std::string& code)> reprint;
};

// Every hook set to the running station's action.
void connect_window_hooks(WindowHooks& hooks, RunningStation& running);

}  // namespace nt
