#pragma once
#include "tunnel/devices/receipt_journal.h"
#include "tunnel/devices/spool_queue.h"
#include "tunnel/shell/receipt_submitter.h"

namespace nt {

// A receipt row through the print queue as it takes jobs today: the row is
// kept in the journal (when there is one), its bytes queued as a receipt,
// and it counts as settled once the queue has sent it on (at the spooler).
class QueueReceiptSubmitter : public ReceiptSubmitter {
public:
    QueueReceiptSubmitter(SpoolQueue& queue, ReceiptJournal* journal) : queue_(queue), journal_(journal) {}
    void submit_receipt(JournalReceipt receipt, Settled settled = {}) override;

private:
    SpoolQueue& queue_;
    ReceiptJournal* journal_;
};

}  // namespace nt
