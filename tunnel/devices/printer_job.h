#pragma once
#include <string>

namespace nt {

// What a job is for: a sale's receipt, the drawer kick after it, or the
// paper rolled back. Only a receipt is followed to the paper as the sale's.
enum class JobKind { Receipt, DrawerKick, Rollback };

// One raw job as it goes to a spooler: exactly `bytes` on `printer`.
struct PrinterJob {
    std::string printer;  // an installed printer; "" in the queue: the spooler's default
    std::string bytes{};
    std::string kode{};  // the sale's code, which tells the cashier which sale it was ("": none)
    JobKind kind = JobKind::Receipt;
    std::string name{};  // in the spooler's list, unique to the job ("": none)
    // The drawer kick that goes with the receipt: a direct printer sends it
    // on the receipt's own connection, after the receipt ("": none).
    std::string drawer_kick{};
};

}  // namespace nt
