#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "tunnel/devices/receipt_journal.h"
#include "tunnel/shell/receipt_submitter.h"
#include "tunnel/shell/reprinter.h"

namespace nt {

// Prints the latest receipt of a sale code or request id from the journal
// again: the copy is a row of its own that points at the original, carries
// the mark at its top, and has no drawer kick (a copy does not open the
// drawer).
class JournalReprinter : public Reprinter {
public:
    // `journal` may be none (the station could open none): every reprint
    // then fails at once, saying so. `mark` is in the printer's code page,
    // "" for copies of the same bytes. `clock`: milliseconds since 1970.
    JournalReprinter(ReceiptJournal* journal, ReceiptSubmitter& submitter, std::string mark,
                     std::function<int64_t()> clock);

    void reprint(const std::string& code, std::function<void(const ReprintOutcome&)> done) override;

private:
    ReceiptJournal* journal_;
    ReceiptSubmitter& submitter_;
    std::string mark_;
    std::function<int64_t()> clock_;
};

}  // namespace nt
