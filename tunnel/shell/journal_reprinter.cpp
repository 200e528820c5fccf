/*
 * Finds a receipt in the journal by its code, builds a copy row from it and hands that row to the
 * submitter, whose callback turns the row's state into one outcome message. Refusals found before
 * submitting (no journal, a failed read, no match, no stored bytes) go through the same done
 * callback before reprint returns. Neither the journal nor the submitter is owned, so both must
 * outlive the reprinter.
 */
#include "tunnel/shell/journal_reprinter.h"

#include <memory>

#include "tunnel/receipt/copy_mark.h"

namespace nt {
namespace {

std::string receipt_words(const JournalReceipt& r) {
    return r.kode.empty() ? "the receipt of request " + r.request_id : "the receipt of " + r.kode;
}

std::string printer_words(const std::string& printer) {
    return printer.empty() ? "the default printer" : "the printer \"" + printer + "\"";
}

// The row to copy: the newest original; a copy only when its original has
// been pruned (its bytes already carry the mark).
const JournalReceipt& original_of(const std::vector<JournalReceipt>& newest_first) {
    for (const JournalReceipt& r : newest_first)
        if (!r.reprint_of) return r;
    // Needs a non-empty list, which reprint checks first. The reference returned points into that
    // list.
    return newest_first.front();
}

}  // namespace

JournalReprinter::JournalReprinter(ReceiptJournal* journal, ReceiptSubmitter& submitter, std::string mark,
                                   std::function<int64_t()> clock)
    : journal_(journal), submitter_(submitter), mark_(std::move(mark)), clock_(std::move(clock)) {}

void JournalReprinter::reprint(const std::string& code, std::function<void(const ReprintOutcome&)> done) {
    // Holds done by reference, so it may be used only until done is moved into said below.
    const auto fail = [&](const std::string& message) { done({false, message}); };
    if (!journal_) return fail("No receipt can be printed again: the station keeps no journal of them (see why at start-up)");
    std::vector<JournalReceipt> found;
    try {
        found = journal_->find(code);
    } catch (const std::exception& e) {
        return fail("The journal could not be read to print \"" + code + "\" again: " + e.what());
    }
    if (found.empty())
        return fail("No receipt of \"" + code + "\" is in the journal: give the sale's code or the request id");
    const JournalReceipt& original = original_of(found);
    if (original.job.empty())
        return fail("Nothing of " + receipt_words(original) +
                    " was kept to print again: the image library printed it by itself");

    JournalReceipt copy;
    copy.request_id = original.request_id;
    copy.kode = original.kode;
    copy.template_name = original.template_name;
    copy.printer = original.printer;
    // The bytes of a copy already carry the mark, so they are taken as they are; marking them
    // again would print it twice.
    MarkedCopy marked = original.reprint_of ? MarkedCopy{original.job, true}
                                            : marked_copy(original.job, original.template_name, mark_);
    copy.job = std::move(marked.job);
    copy.received_ms = clock_();
    // A copy of a copy still points at the first receipt: row 4 gives 4, and row 9 with reprint_of
    // 4 also gives 4.
    copy.reprint_of = original.reprint_of.value_or(original.id);

    // Built as a string of its own because the callback may run after found, and original with it,
    // is gone.
    const std::string what = "The copy of " + receipt_words(original);
    const std::string unmarked =
        !marked.marked && !mark_.empty() ? " (without the copy's mark: the image library made its bytes)" : "";
    // Said once, whichever way it ends.
    auto said = std::make_shared<std::function<void(const ReprintOutcome&)>>(std::move(done));
    try {
        submitter_.submit_receipt(std::move(copy), [said, what, unmarked](const JournalReceipt& row) {
            if (!*said) return;
            // Taken out and cleared before the call, so a later report of the row finds nothing
            // left to tell.
            const auto tell = std::move(*said);
            *said = nullptr;
            if (row.state == ReceiptState::AtSpooler || row.state == ReceiptState::Printed)
                tell({true, what + " went to " + printer_words(row.printer) + unmarked});
            else
                tell({false, what + " was not printed" + (row.reason.empty() ? "" : ": " + row.reason)});
        });
    } catch (const std::exception& e) {
        // The submitter may have reported the row before it threw; then the outcome has been told
        // already.
        if (*said) {
            const auto tell = std::move(*said);
            *said = nullptr;
            tell({false, what + " was not printed: " + e.what()});
        }
    }
}

}  // namespace nt
