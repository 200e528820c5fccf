#include "tunnel/shell/rollback_prompt.h"

#include "tunnel/shell/rollback.h"

namespace nt {

void RollbackPrompt::after_print() {
    window_.hide_main_window();
    if (shown_) {
        window_.start_close_timer(kCloseDelay);
        return;
    }
    window_.process_pending_events();
    try {
        window_.run_dialog();
    } catch (...) {
        // A failure to show the dialog must not undo a print that is done.
    }
}

void RollbackPrompt::roll_back(const std::string& printer) {
    devices_.roll_paper_back(printer, rollback_bytes(), [this] {
        // Closed meanwhile (its close button, or a newer form): nothing left to close.
        if (shown_) window_.close_dialog();
    });
}

void RollbackPrompt::close_timer_fired() {
    window_.stop_close_timer();
    window_.close_dialog();
    window_.start_reopen_timer(kReopenDelay);
}

void RollbackPrompt::reopen_timer_fired() {
    window_.stop_reopen_timer();
    window_.run_dialog();
}

}  // namespace nt
