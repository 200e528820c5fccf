#pragma once
#include "tunnel/devices/spool_queue.h"
#include "tunnel/shell/receipt_submitter.h"

namespace nt {

// A receipt row through the station's print queue, which keeps it in its
// journal and says when the spooler took it.
class QueueReceiptSubmitter : public ReceiptSubmitter {
public:
    explicit QueueReceiptSubmitter(SpoolQueue& queue) : queue_(queue) {}
    void submit_receipt(JournalReceipt receipt, Settled settled = {}) override {
        queue_.submit_receipt(std::move(receipt), std::move(settled));
    }

private:
    SpoolQueue& queue_;
};

}  // namespace nt
