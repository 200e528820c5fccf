#include "tunnel/shell/queue_receipt_submitter.h"

namespace nt {

void QueueReceiptSubmitter::submit_receipt(JournalReceipt receipt, Settled settled) {
    if (journal_) receipt.id = journal_->keep({receipt}).ids.front();
    queue_.submit({receipt.printer, receipt.job, receipt.kode, JobKind::Receipt});
    // The queue says a failure in words of its own; here the row has left it.
    queue_.call_in_turn([journal = journal_, receipt = std::move(receipt), settled = std::move(settled)]() mutable {
        receipt.state = ReceiptState::AtSpooler;
        if (!journal || !receipt.id) {
            if (settled) settled(receipt);
            return;
        }
        // Told once the row says so, as whoever asked may look it up.
        journal->change({receipt.id, ReceiptState::AtSpooler, "", std::nullopt})
            ->then([receipt, settled](const JournalCommit::Outcome&) {
                if (settled) settled(receipt);
            });
    });
}

}  // namespace nt
