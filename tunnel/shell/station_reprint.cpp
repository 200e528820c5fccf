// What the running station does for a receipt printed again from the view.
#include "tunnel/shell/station.h"

namespace nt {

std::vector<JournalReceipt> RunningStation::latest_receipts(size_t count) {
    ReceiptJournal* journal = station_.journal();
    if (!journal) return {};
    JournalQuery query;
    query.latest = count;
    return journal->latest(query);
}

void RunningStation::reprint(const std::string& code) {
    station_.reprinter().reprint(code, [&loop = loop_, &view = view_, showing = showing_](const ReprintOutcome& outcome) {
        if (!*showing) return;
        loop.post([&view, showing, outcome] {
            if (*showing) view.show_reprint_outcome(outcome);
        });
    });
}

}  // namespace nt
