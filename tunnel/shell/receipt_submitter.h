#pragma once
#include <functional>

#include "tunnel/devices/journal_receipt.h"

namespace nt {

// Where a receipt made by the station itself (a copy) joins the print queue
// as a journal row of its own.
class ReceiptSubmitter {
public:
    using Settled = std::function<void(const JournalReceipt&)>;
    virtual ~ReceiptSubmitter() = default;
    // Keeps `receipt` in the journal and queues it; `settled` runs once, on
    // any thread, with the row as it then is, when the spooler took it or
    // it ended without.
    virtual void submit_receipt(JournalReceipt receipt, Settled settled = {}) = 0;
};

}  // namespace nt
