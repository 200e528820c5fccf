#pragma once
#include <string>
#include <vector>

#include "tunnel/devices/journal_receipt.h"
#include "tunnel/devices/receipt_journal.h"
#include "tunnel/devices/spool_folder.h"

namespace nt {

// The print jobs an earlier version of the station left in its spool folder.
struct LeftSpool {
    struct Job {
        std::string file;  // in the folder
        JournalReceipt receipt;
    };
    std::vector<Job> jobs;  // in the order they were queued
    struct Unreadable {
        std::string file;
        std::string reason;
    };
    std::vector<Unreadable> unreadable;
};

// Reads the folder's job files as journal receipts. A job file stayed until
// the spooler had taken its job, so each may have reached the spooler
// already: it reads as AtSpooler, to be asked for by its job name or
// confirmed by the cashier, never sent again blindly. Throws when the
// folder cannot be listed; a missing folder holds nothing.
LeftSpool read_left_spool(const SpoolFolder& folder);

// Takes the folder's jobs into the journal once: keeps them in one commit,
// then removes their files (and sets unreadable ones aside, as name +
// ".damaged"), so the next start finds none. Returns what to tell: one
// sentence per file that could not be taken in, and one when the journal
// could not keep them (the files then stay for the next start).
std::vector<std::string> take_in_left_spool(ReceiptJournal& journal, const SpoolFolder& folder);

}  // namespace nt
