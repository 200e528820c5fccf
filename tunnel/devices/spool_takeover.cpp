/*
 * Moves print jobs left as files in a spool folder into the receipt journal. Reading comes first
 * and changes nothing in the folder: each file becomes either a receipt or an unreadable entry
 * with its reason. The job files are removed only after the journal's commit has reported no
 * failure, and the unreadable ones are set aside after that. A failed commit returns early and
 * leaves both kinds of file where they are.
 */
#include "tunnel/devices/spool_takeover.h"

#include "tunnel/devices/spool_file.h"

namespace nt {

LeftSpool read_left_spool(const SpoolFolder& folder) {
    LeftSpool left;
    for (const std::string& name : folder.list()) {
        // The try covers one file, so a job that cannot be read or decoded does not keep the
        // others out.
        try {
            SpooledJob job = decode_spool_file(folder.read(name));
            JournalReceipt r;
            r.kode = std::move(job.kode);
            r.printer = std::move(job.printer);
            r.job_name = std::move(job.job_name);
            r.job = std::move(job.bytes);
            r.received_ms = job.time_ms;
            r.state = ReceiptState::AtSpooler;
            r.reason = "taken over from the spool folder of an earlier version";
            left.jobs.push_back({name, std::move(r)});
        } catch (const std::exception& e) {
            left.unreadable.push_back({name, e.what()});
        }
    }
    return left;
}

std::vector<std::string> take_in_left_spool(ReceiptJournal& journal, const SpoolFolder& folder) {
    std::vector<std::string> said;
    LeftSpool left = read_left_spool(folder);
    if (!left.jobs.empty()) {
        std::vector<JournalReceipt> receipts;
        for (const LeftSpool::Job& job : left.jobs) receipts.push_back(job.receipt);
        // Waits for the commit before any file goes: until then the folder may hold the only copy
        // of a job.
        if (const JournalCommit::Outcome failure = journal.keep(std::move(receipts)).commit->wait()) {
            said.push_back("The receipts an earlier version left in " + folder.path() +
                           " could not be taken into the journal (" + *failure + "); they stay there for the next start");
            return said;
        }
        for (const LeftSpool::Job& job : left.jobs) folder.remove(job.file);
    }
    for (const LeftSpool::Unreadable& file : left.unreadable) {
        folder.set_aside(file.file);
        said.push_back("A receipt an earlier version left cannot be read and was not taken into the journal (" +
                       file.file + ": " + file.reason + "); the file is kept beside as " + file.file +
                       ".damaged in " + folder.path());
    }
    return said;
}

}  // namespace nt
