// A receipt of the journal printed again: once, marked at its top, as a row
// of its own that points at the original, without the drawer kick.
#include "tunnel/shell/journal_reprinter.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "tests/journal/journal_fixture.h"
#include "tests/support/memory_spooler.h"
#include "tunnel/devices/spool_queue.h"
#include "tunnel/shell/queue_receipt_submitter.h"

namespace nt {
namespace {

using test::JournalPlace;

// Runs JournalReprinter against a real ReceiptJournal and checks both the copy it submits and the
// outcome it tells. The first test sends the copies through QueueReceiptSubmitter and SpoolQueue
// into a MemorySpooler; the other two put RecordingSubmitter in the queue's place, so the test
// itself decides when and how a copy is settled. Outcomes gathers the answers in each case. A sale
// has to be kept, and its commit waited for, before a reprint can be expected to find it.
const std::string kCut = "\x1D\x56\x01";
const std::string kText = "NO : S-0001\r\n\r\n\r\n";
// The original as the station framed it on a 32-column template.
const std::string kOriginal = "\x1B\x40" + kText + kCut;
// The copy: "SALINAN" centred in 32 columns, (32 - 7) / 2 = 12 blanks before it and 13 after.
const std::string kCopy = "\x1B\x40" + std::string(12, ' ') + "SALINAN" + std::string(13, ' ') + "\r\n" + kText + kCut;

// The drawer kick is non-empty on purpose: an empty one in a copy then proves that the reprinter
// dropped it.
JournalReceipt printed_sale() {
    JournalReceipt r = test::receipt("S-0001");
    r.template_name = "STANDART (Template 1)";
    r.job = kOriginal;
    r.drawer_kick = "\x1B\x70\x00\x30\xFB";
    r.state = ReceiptState::Printed;
    return r;
}

// The outcomes told, in order, whichever thread tells them.
class Outcomes {
public:
    // The callback holds a pointer to this object, so the Outcomes must outlive the last call. It
    // notifies with the mutex still held, so a waiter cannot return, and perhaps destroy the
    // condition variable, before the notification is done.
    std::function<void(const ReprintOutcome&)> recorder() {
        return [this](const ReprintOutcome& outcome) {
            std::lock_guard lock(mutex_);
            told_.push_back(outcome);
            changed_.notify_all();
        };
    }
    // Counts from construction, not from the previous wait: after wait_for(1), the next outcome is
    // awaited with wait_for(2). There is no time limit, so an outcome that never comes blocks the
    // test here.
    std::vector<ReprintOutcome> wait_for(size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return told_.size() >= count; });
        return told_;
    }
    // Never waits, so it shows what had been told by this moment; the tests use it to prove that
    // an outcome came within a call, or has not come yet.
    std::vector<ReprintOutcome> now() {
        std::lock_guard lock(mutex_);
        return told_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<ReprintOutcome> told_;
};

// Takes the copies and settles them when the test says.
struct RecordingSubmitter : ReceiptSubmitter {
    // Filled in step with the callbacks below: submitted[i] belongs to settled[i]. Nothing is told
    // until the test calls that callback.
    std::vector<JournalReceipt> submitted;
    std::vector<Settled> settled;
    void submit_receipt(JournalReceipt receipt, Settled then) override {
        submitted.push_back(std::move(receipt));
        settled.push_back(std::move(then));
    }
};

TEST(JournalReprinterTest, AReprintPrintsOnceMarkedAsARowOfItsOwnPointingAtTheOriginal) {
    JournalPlace place;
    ReceiptJournal journal(place.path, place.options());
    journal.keep({printed_sale()}).commit->wait();
    // Each object from here on is built on earlier ones. Locals are destroyed in reverse order, so
    // the queue goes before the spooler and the journal it uses.
    MemorySpooler spooler{{"KASIR"}};
    SpoolQueue queue(spooler, journal, "STATION-1");
    QueueReceiptSubmitter submitter(queue);
    JournalReprinter reprinter(&journal, submitter, "SALINAN", [&] { return place.now.load(); });
    Outcomes outcomes;

    // By the sale's code, then by the request id: each copy from the original, marked once.
    place.now += 60'000;
    reprinter.reprint("S-0001", outcomes.recorder());
    // The clock may move on only after this outcome, so that the first copy is stamped with 60,000
    // ms and not with the later time.
    outcomes.wait_for(1);
    place.now += 60'000;
    // Two rows now carry this request id, the original and the first copy. A copy made from the
    // newer one would bear the mark twice.
    reprinter.reprint("REQ-S-0001", outcomes.recorder());
    const std::vector<ReprintOutcome> told = outcomes.wait_for(2);
    for (const ReprintOutcome& outcome : told) {
        EXPECT_TRUE(outcome.printed);
        EXPECT_EQ(outcome.message, "The copy of the receipt of S-0001 went to the printer \"KASIR\"");
    }

    ASSERT_TRUE(queue.wait_until_empty(std::chrono::minutes(1)));
    const std::vector<PrinterJob> jobs = spooler.jobs();
    ASSERT_EQ(jobs.size(), 2u);  // no drawer kick
    for (const PrinterJob& job : jobs) {
        EXPECT_EQ(job.bytes, kCopy);
        EXPECT_EQ(job.printer, "KASIR");
        EXPECT_EQ(job.kind, JobKind::Receipt);
        EXPECT_EQ(job.kode, "S-0001");
    }

    // Pruning nothing waits for a commit of its own, after the queue's changes.
    EXPECT_EQ(journal.prune(std::chrono::hours(24 * 365)), 0u);
    const std::vector<JournalReceipt> rows = journal.find("S-0001");  // newest first
    ASSERT_EQ(rows.size(), 3u);
    const JournalReceipt& original = rows[2];
    EXPECT_EQ(original.job, kOriginal);
    EXPECT_EQ(original.state, ReceiptState::Printed);
    EXPECT_FALSE(original.reprint_of);
    // Newest first, like the rows: the clock was moved by 60,000 ms before each reprint, so the
    // second copy was asked for at 2 * 60,000 = 120,000.
    const int64_t asked_at[] = {test::kJune15 + 120'000, test::kJune15 + 60'000};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].reprint_of, original.id);
        EXPECT_EQ(rows[i].job, kCopy);
        EXPECT_EQ(rows[i].drawer_kick, "");
        EXPECT_EQ(rows[i].request_id, "REQ-S-0001");
        EXPECT_EQ(rows[i].template_name, "STANDART (Template 1)");
        EXPECT_EQ(rows[i].received_ms, asked_at[i]);
        // Reaching the spooler is enough for the outcome to say printed, though the row is not yet
        // Printed.
        EXPECT_EQ(rows[i].state, ReceiptState::AtSpooler);
    }
}

TEST(JournalReprinterTest, AnUnknownCodeOrNoJournalFailsAtOnceAndPrintsNothing) {
    JournalPlace place;
    ReceiptJournal journal(place.path, place.options());
    journal.keep({printed_sale()}).commit->wait();
    struct Case {
        ReceiptJournal* journal;
        const char* code;
        const char* message;
    };
    // The last case asks for S-0001, which the journal does hold, so only the null journal can
    // make it fail.
    const Case cases[] = {
        {&journal, "S-9999", "No receipt of \"S-9999\" is in the journal: give the sale's code or the request id"},
        {&journal, "", "No receipt of \"\" is in the journal: give the sale's code or the request id"},
        {nullptr, "S-0001",
         "No receipt can be printed again: the station keeps no journal of them (see why at start-up)"},
    };
    for (const Case& c : cases) {
        RecordingSubmitter submitter;
        JournalReprinter reprinter(c.journal, submitter, "SALINAN", [] { return test::kJune15; });
        Outcomes outcomes;
        reprinter.reprint(c.code, outcomes.recorder());
        const std::vector<ReprintOutcome> told = outcomes.now();  // before the call returned
        ASSERT_EQ(told.size(), 1u) << c.code;
        EXPECT_FALSE(told[0].printed) << c.code;
        EXPECT_EQ(told[0].message, c.message);
        EXPECT_TRUE(submitter.submitted.empty()) << c.code;
    }
}

// The copy of a copy is made from the original, so it carries one mark;
// what became of it is said in words, once.
TEST(JournalReprinterTest, EachCopyIsMadeFromTheOriginalAndItsEndIsSaidOnce) {
    JournalPlace place;
    ReceiptJournal journal(place.path, place.options());
    // The id can be read before the commit; the single wait comes after the second row is kept.
    const int64_t original_id = journal.keep({printed_sale()}).ids.front();
    // This marked copy is the newest row of S-0001. Were it taken as the source, the job would
    // carry two marks and reprint_of would not be original_id.
    JournalReceipt earlier_copy = printed_sale();
    earlier_copy.job = kCopy;
    earlier_copy.drawer_kick.clear();
    earlier_copy.reprint_of = original_id;
    journal.keep({earlier_copy}).commit->wait();

    struct Case {
        std::string mark;
        ReceiptState settled_as;
        std::string printer;
        std::string reason;
        std::string job;
        bool printed;
        std::string message;
    };
    // AtSpooler and Printed both count as printed, while Failed puts the reason in the message. An
    // empty printer name reads as "the default printer", and an empty mark leaves the job equal to
    // kOriginal, without even a blank line on top.
    const Case cases[] = {
        {"SALINAN", ReceiptState::AtSpooler, "", "", kCopy, true,
         "The copy of the receipt of S-0001 went to the default printer"},
        {"SALINAN", ReceiptState::Failed, "KASIR", "the printer \"KASIR\" is not installed", kCopy, false,
         "The copy of the receipt of S-0001 was not printed: the printer \"KASIR\" is not installed"},
        {"", ReceiptState::Printed, "KASIR", "", kOriginal, true,
         "The copy of the receipt of S-0001 went to the printer \"KASIR\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        RecordingSubmitter submitter;
        JournalReprinter reprinter(&journal, submitter, c.mark, [] { return test::kJune15 + 1; });
        Outcomes outcomes;
        reprinter.reprint("S-0001", outcomes.recorder());
        ASSERT_EQ(submitter.submitted.size(), 1u);
        const JournalReceipt& copy = submitter.submitted[0];
        EXPECT_EQ(copy.job, c.job);
        EXPECT_EQ(copy.reprint_of, original_id);
        EXPECT_EQ(copy.drawer_kick, "");
        EXPECT_TRUE(outcomes.now().empty());  // not before the queue settles it

        JournalReceipt settled = copy;
        settled.state = c.settled_as;
        settled.printer = c.printer;
        settled.reason = c.reason;
        // The callback runs on this thread, so the outcome can be read afterwards without waiting.
        submitter.settled[0](settled);
        submitter.settled[0](settled);  // a second word changes nothing
        const std::vector<ReprintOutcome> told = outcomes.now();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].printed, c.printed);
        EXPECT_EQ(told[0].message, c.message);
    }
}

}  // namespace
}  // namespace nt
